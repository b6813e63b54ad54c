#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_locateunit;
}

// "Locate Device": the address of the unit to bring into view. The search itself is the
// caller's (LocateUnit): the window only asks for it (`locateRequested`) and shows that it runs.
class Tf_locateunit : public QDialog {
    Q_OBJECT

public:
    // `lastAddress` presets the edit when the window shows.
    explicit Tf_locateunit(const QString& lastAddress, QWidget* parent = nullptr);
    ~Tf_locateunit() override;

    QString address() const;
    // While a search runs the window takes no input and shows the busy cursor.
    void setSearching(bool searching);
    bool searching() const { return m_searching; }

signals:
    void locateRequested(const QString& address);
    // Close: the address typed is kept for the next time.
    void closedWith(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BitBtn1Click();

    std::unique_ptr<Ui::Tf_locateunit> ui;
    QString m_lastAddress;
    bool m_searching = false;
};

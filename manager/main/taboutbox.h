#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class TAboutBox;
}

// The about box: product name, the version compiled into the program and two links to the
// maker's support pages, which open in the default browser.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    static QUrl supportUrl();
    static QUrl productsUrl();

    // Opens a link; the default hands it to the desktop's browser.
    std::function<void(const QUrl&)> openLink;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUnderlined(QLabel* label, bool on);

    std::unique_ptr<Ui::TAboutBox> ui;
};

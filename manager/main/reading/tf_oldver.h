#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_oldver;
}

// "Information": the notice that the unit's firmware is outdated. OK with "Don't show this
// message again" ticked leaves the marker file that keeps the notice from showing again.
class Tf_oldver : public QDialog {
    Q_OBJECT

public:
    explicit Tf_oldver(QWidget* parent = nullptr);
    ~Tf_oldver() override;

    // "SkipMsg.Dat" in the working directory.
    static QString markerPath();

private:
    void b_okClick();

    std::unique_ptr<Ui::Tf_oldver> ui;
};

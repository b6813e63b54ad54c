#pragma once

#include "manager/remote/seedgroups.h"

#include <QDateTime>
#include <QDialog>

#include <array>
#include <memory>

class SeedStatistics;
namespace Ui {
class TServeceStatus;
}

// "Device Status": the seed view's counts as a table, rows Monitored, NotResponding,
// NotMonitored and Total, columns the five seeds and the local segment, as they were last
// counted; filled once when it is made.
class TServeceStatus : public QDialog {
    Q_OBJECT

public:
    TServeceStatus(const SeedStatistics& statistics,
                   const std::array<QString, SeedGroups::kSeeds>& seedTexts, const QDateTime& now,
                   QWidget* parent = nullptr);
    ~TServeceStatus() override;

private:
    std::unique_ptr<Ui::TServeceStatus> ui;
};

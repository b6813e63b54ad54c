/*
 * Builds the Device Status table once from a SeedStatistics snapshot and the seed texts. It finds
 * the cells by object name and writes into them, then stamps the given time in the local short
 * date and time formats.
 */
#include "manager/remote/tservecestatus.h"

#include "manager/remote/seedstatistics.h"
#include "ui_tservecestatus.h"

#include <QLabel>
#include <QLocale>

TServeceStatus::TServeceStatus(const SeedStatistics& statistics,
                               const std::array<QString, SeedGroups::kSeeds>& seedTexts,
                               const QDateTime& now, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TServeceStatus>()) {
    ui->setupUi(this);
    const QLocale locale;
    ui->Label8->setText(locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("   ") +
                        locale.toString(now.time(), QLocale::ShortFormat));
    for (int row = 1; row <= SeedStatistics::kRows; ++row) {
        for (int column = 1; column <= SeedStatistics::kColumns; ++column) {
            // Cells are named by row then column, so row 2, column 3 is "Label23".
            auto* cell = findChild<QLabel*>(QStringLiteral("Label%1%2").arg(row).arg(column));
            const int count = statistics.count(static_cast<SeedStatistics::Row>(row - 1), column);
            // A negative count is shown as dashes instead of a number.
            cell->setText(count < 0 ? QStringLiteral("-----") : QString::number(count));
        }
    }
    for (int seed = 1; seed <= SeedGroups::kSeeds; ++seed) {
        auto* header = findChild<QLabel*>(QStringLiteral("Label%1").arg(seed));
        // Each seed's text is appended to the header's existing text, so the header label from the
        // form stays in front.
        header->setText(header->text() + seedTexts.at(static_cast<size_t>(seed - 1)));
    }
    connect(ui->OK, &QPushButton::clicked, this, &QDialog::accept);
}

TServeceStatus::~TServeceStatus() = default;

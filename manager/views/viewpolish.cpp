#include "manager/views/viewpolish.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace {

void installNumberRange(QLineEdit* edit) {
    const QVariant lo = edit->property("numberMin");
    const QVariant hi = edit->property("numberMax");
    if (!lo.isValid() || !hi.isValid())
        return;
    auto* validator = new QIntValidator(lo.toInt(), hi.toInt(), edit);
    // Digits only: no group separators.
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(plain);
    edit->setValidator(validator);

    // As wide as the longest number of the range (4 to 7 characters), not as a text edit.
    const qsizetype longest =
        std::max(QString::number(lo.toInt()).size(), QString::number(hi.toInt()).size());
    const qsizetype digits = std::clamp<qsizetype>(longest, 4, 7);
    const QFontMetrics metrics(edit->font());
    edit->setMaximumWidth(metrics.horizontalAdvance(QString(digits + 1, QLatin1Char('0'))) +
                          2 * metrics.horizontalAdvance(QLatin1Char('M')));
}

// The forms of one group (a group split into panels that are shown and hidden as units) share
// one label width, so that their fields line up.
void alignFormLabels(QWidget* group) {
    if (!group->property("alignFormLabels").toBool())
        return;
    QList<QWidget*> labels;
    int width = 0;
    for (QFormLayout* form : group->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
            if (item && item->widget()) {
                labels << item->widget();
                width = std::max(width, item->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget* label : labels)
        label->setMinimumWidth(width);
}

void fitColumns(QTableWidget* grid) {
    const QVariant samplesProperty = grid->property("colSamples");
    if (!samplesProperty.isValid())
        return;
    const QStringList samples = samplesProperty.toString().split(QLatin1Char('|'));
    const QFontMetrics metrics(grid->font());
    const int padding = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    for (int col = 0; col < grid->columnCount() && col < samples.size(); ++col) {
        const QTableWidgetItem* title = grid->item(0, col);
        const int textWidth = std::max(metrics.horizontalAdvance(samples.at(col)),
                                       title ? metrics.horizontalAdvance(title->text()) : 0);
        grid->setColumnWidth(col, textWidth + padding);
    }
    bool ok = false;
    const int stretch = grid->property("stretchColumn").toInt(&ok);
    if (ok && stretch >= 0 && stretch < grid->columnCount())
        grid->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
}

// A form's label keeps its whole text however small the window gets: the form gives a label
// its minimum width, which is not always its text's.
void keepFormLabelsWhole(QFormLayout* form) {
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr) {
            label->ensurePolished();
            label->setMinimumWidth(std::max(label->minimumWidth(), label->sizeHint().width()));
        }
    }
}

} // namespace

void polishView(QWidget* root) {
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        installNumberRange(edit);
    for (QTableWidget* grid : root->findChildren<QTableWidget*>())
        fitColumns(grid);
    for (QFormLayout* form : root->findChildren<QFormLayout*>())
        keepFormLabelsWhole(form);
    for (QWidget* group : root->findChildren<QWidget*>())
        alignFormLabels(group);
}

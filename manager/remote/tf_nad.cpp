/*
 * Shows and edits the stored discovery and keep-alive settings. Each time Qt shows the window by
 * request, it reloads them from m_file into m_settings and fills the controls from there. OK
 * checks both intervals and then the seeds, builds a new DiscoverySettings from the controls,
 * saves it and only then keeps it, closes the window and emits settingsApplied. Cancel just
 * rejects, so edits go nowhere. The window is opened modally through vtx::Dialogs, from an
 * attached menu item or by a left double click on an attached label.
 */
#include "manager/remote/tf_nad.h"

#include "manager/platform/system.h"
#include "manager/platform/integertext.h"
#include "manager/remote/intervalfloor.h"
#include "manager/remote/seedcheck.h"
#include "ui_tf_nad.h"

#include <QAction>
#include <QIntValidator>
#include <QMouseEvent>
#include <QShowEvent>

namespace {

// Set on both the Base and Button roles, so edits and the unit combos turn grey alike.
const QColor kDisabledInput(128, 128, 128);

// The input's own background, or grey while its group is switched off.
void paintInput(QWidget& input, bool on) {
    if (on) {
        // Replaces any grey palette set below on an earlier switch-off.
        input.setPalette(QPalette());
        return;
    }
    QPalette palette = input.palette();
    palette.setColor(QPalette::Base, kDisabledInput);
    palette.setColor(QPalette::Button, kDisabledInput);
    input.setPalette(palette);
}

} // namespace

DiscoverySettingsFile programSettingsFile() {
    return {vtx::ProgramDirectory(), DiscoverySettingsFile::userConfigDirectory()};
}

Tf_NAD::Tf_NAD(vtx::Dialogs& dialogs, DiscoverySettingsFile file, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tf_NAD>()), m_dialogs(dialogs),
      m_file(std::move(file)) {
    ui->setupUi(this);
    // Index n pairs seed n with mask n; Show, Apply, ch_nadClick and seedsPass all walk the two
    // arrays in step.
    m_seedEdits = {ui->e_seed1, ui->e_seed2, ui->e_seed3, ui->e_seed4, ui->e_seed5};
    m_maskEdits = {ui->e_mask1, ui->e_mask2, ui->e_mask3, ui->e_mask4, ui->e_mask5};
    SnmpPlus1.setObjectName(QStringLiteral("SnmpPlus1"));
    SnmpPlus_keep.setObjectName(QStringLiteral("SnmpPlus_keep"));
    // QIntValidator still lets intermediate text such as an empty field stand, so OK parses these
    // fields again in correctInterval.
    for (QLineEdit* timeout : {ui->e_timeout, ui->RxKeep_Timeout})
        timeout->setValidator(new QIntValidator(500, 5000, timeout));
    for (QLineEdit* count : {ui->e_Interval, ui->Rx_keep_hr})
        count->setValidator(new QIntValidator(1, 100, count));
    // These handlers follow clicked, which setChecked does not emit, so Show calls them itself
    // after setting the boxes.
    connect(ui->ch_nad, &QCheckBox::clicked, this, &Tf_NAD::ch_nadClick);
    connect(ui->ch_keepalive, &QCheckBox::clicked, this, &Tf_NAD::ch_keepaliveClick);
    connect(ui->b_OK, &QPushButton::clicked, this, &Tf_NAD::b_OKClick);
    connect(ui->b_Cancel, &QPushButton::clicked, this, &Tf_NAD::b_CancelClick);
}

Tf_NAD::~Tf_NAD() {
    // Whoever works with the components lets go of them while they are whole.
    emit goingAway();
}

void Tf_NAD::attachTriggers(QAction& menuItem, QWidget& label) {
    connect(&menuItem, &QAction::triggered, this, &Tf_NAD::showModal);
    m_label = &label;
    // The filter sees every event of the label; eventFilter keeps only the left double click.
    label.installEventFilter(this);
}

void Tf_NAD::showModal() {
    m_dialogs.execModal(*this);
}

bool Tf_NAD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_label && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showModal();
        // Consumes the double click, so the label does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_NAD::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from the window system, keeps what is being edited;
    // only a show by request reloads from the file.
    if (!event->spontaneous())
        FormShow();
}

// What was changed and cancelled earlier is never seen again.
void Tf_NAD::FormShow() {
    Load();
    Show();
}

void Tf_NAD::Load() {
    m_settings = m_file.load();
}

void Tf_NAD::Show() {
    for (size_t n = 0; n < m_seedEdits.size(); ++n) {
        m_seedEdits[n]->setText(m_settings.seed[n]);
        m_maskEdits[n]->setText(m_settings.mask[n]);
    }
    ui->e_timeout->setText(QString::number(m_settings.responseTimeoutMs));
    ui->e_Interval->setText(QString::number(m_settings.queryCount));
    ui->e_interval_s->setCurrentIndex(DiscoverySettings::unitIndex(m_settings.queryUnit));
    ui->c_BroadCast->setChecked(m_settings.Broadcast);
    ui->ch_nad->setChecked(m_settings.Enable);
    // Greys or clears the discovery inputs to match the box just set, since setChecked fired no
    // click.
    ch_nadClick();
    ui->RxKeep_Timeout->setText(QString::number(m_settings.keepTimeoutMs));
    // Also records the unit multiplier in m_keepUnit, which keepUnitMultiplier returns.
    presetKeepAlivePeriod(QString::number(m_settings.keepCount), m_settings.keepUnit);
    ui->ch_keepalive->setChecked(m_settings.KeepEnable);
    ch_keepaliveClick();
}

// The numbers were checked by OK before; what is not a number reads as 0.
DiscoverySettings Tf_NAD::Apply() const {
    const auto number = [](const QLineEdit* edit) {
        // An empty or non-numeric field becomes 0 rather than failing.
        return decimalInteger(edit->text()).value_or(0);
    };
    DiscoverySettings s;
    for (size_t n = 0; n < m_seedEdits.size(); ++n) {
        s.seed[n] = m_seedEdits[n]->text();
        s.mask[n] = m_maskEdits[n]->text();
    }
    s.responseTimeoutMs = number(ui->e_timeout);
    s.queryCount = number(ui->e_Interval);
    s.queryUnit = DiscoverySettings::unitSeconds(ui->e_interval_s->currentIndex());
    s.Broadcast = ui->c_BroadCast->isChecked();
    s.Enable = ui->ch_nad->isChecked();
    s.KeepEnable = ui->ch_keepalive->isChecked();
    s.keepTimeoutMs = number(ui->RxKeep_Timeout);
    s.keepCount = number(ui->Rx_keep_hr);
    s.keepUnit = DiscoverySettings::unitSeconds(ui->Rx_keep_sec->currentIndex());
    s.computeIntervals();
    return s;
}

void Tf_NAD::ch_nadClick() {
    const bool on = ui->ch_nad->isChecked();
    ui->g_nad->setEnabled(on);
    for (size_t n = 0; n < m_seedEdits.size(); ++n) {
        paintInput(*m_seedEdits[n], on);
        paintInput(*m_maskEdits[n], on);
    }
    for (QWidget* input :
         std::initializer_list<QWidget*>{ui->e_timeout, ui->e_Interval, ui->e_interval_s})
        paintInput(*input, on);
}

void Tf_NAD::ch_keepaliveClick() {
    const bool on = ui->ch_keepalive->isChecked();
    ui->g_keepalive->setEnabled(on);
    for (QWidget* input :
         std::initializer_list<QWidget*>{ui->RxKeep_Timeout, ui->Rx_keep_hr, ui->Rx_keep_sec})
        paintInput(*input, on);
}

// No waits: the messages are OK-only boxes shown one after the other.
void Tf_NAD::b_OKClick() {
    // The query interval is checked first, then keep-alive, then the seeds; the first failure
    // returns with the window still open. Both intervals are checked even while their groups are
    // switched off.
    if (!correctInterval(*ui->e_Interval, *ui->e_interval_s, *ui->e_timeout,
                         QStringLiteral("Query  Interval must be greater than 5 seconds")))
        return;
    if (!correctInterval(*ui->Rx_keep_hr, *ui->Rx_keep_sec, *ui->RxKeep_Timeout,
                         QStringLiteral("Keep Alive Interval must be greater than 5 seconds")))
        return;
    // Switched off, the seeds are kept as typed.
    if (ui->ch_nad->isChecked() && !seedsPass())
        return;
    // Settings are built from the controls as they stand after correctInterval may have rewritten
    // the counts.
    const DiscoverySettings applied = Apply();
    if (!Save(applied))
        return;
    // Kept only once the file holds them, so settings() matches what was saved.
    m_settings = applied;
    accept();
    // Emitted after accept(), when the window has already closed.
    emit settingsApplied();
}

// A setting that was not stored must not look stored: say so, and OK keeps the window open.
bool Tf_NAD::Save(const DiscoverySettings& settings) {
    // An empty error string means the save succeeded.
    const QString error = m_file.save(settings);
    if (error.isEmpty())
        return true;
    m_dialogs.error(
        QStringLiteral("The settings could not be saved to %1:\n%2").arg(m_file.savePath(), error));
    return false;
}

void Tf_NAD::b_CancelClick() {
    reject();
}

bool Tf_NAD::correctInterval(QLineEdit& count, const QComboBox& unit, const QLineEdit& timeout,
                             const QString& warning) {
    // Both the count and the timeout must parse as decimal integers; when both fail, the message
    // names the count's text.
    const std::optional<int> n = decimalInteger(count.text());
    const std::optional<int> timeoutMs = decimalInteger(timeout.text());
    if (!n || !timeoutMs) {
        m_dialogs.error(invalidIntegerMessage(!n ? count.text() : timeout.text()));
        return false;
    }
    // The floor rule works on the count, the unit in seconds taken from the combo's index, and the
    // timeout in milliseconds.
    const IntervalFloor floor =
        applyIntervalFloor(*n, DiscoverySettings::unitSeconds(unit.currentIndex()), *timeoutMs);
    if (floor.raisedToFloor) {
        count.setText(QStringLiteral("5"));
        m_dialogs.warning(warning);
    }
    // The count field always ends up showing the count the floor rule returned, raised or not.
    count.setText(QString::number(floor.count));
    return true;
}

bool Tf_NAD::seedsPass() {
    for (size_t n = 0; n < m_seedEdits.size(); ++n) {
        // A blank seed row is skipped whatever its mask holds.
        if (m_seedEdits[n]->text().isEmpty())
            continue;
        if (const std::optional<QString> error =
                seedCheckError(m_seedEdits[n]->text(), m_maskEdits[n]->text())) {
            m_dialogs.error(*error);
            return false;
        }
    }
    return true;
}

void Tf_NAD::presetKeepAlivePeriod(const QString& count, int unitMultiplier) {
    ui->Rx_keep_hr->setText(count);
    // Stored as given, though the combo shows only the unit that unitIndex maps it to.
    m_keepUnit = unitMultiplier;
    ui->Rx_keep_sec->setCurrentIndex(DiscoverySettings::unitIndex(unitMultiplier));
}

QString Tf_NAD::keepCountText() const {
    return ui->Rx_keep_hr->text();
}

QString Tf_NAD::keepUnitText() const {
    return ui->Rx_keep_sec->currentText();
}

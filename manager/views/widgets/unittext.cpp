#include "manager/views/widgets/unittext.h"

#include "manager/mib/unitidentity.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Keeps a control's whole text and fits it into the control whenever its size changes.
class TextFitter : public QObject {
public:
    explicit TextFitter(QWidget* control) : QObject(control), m_control(control) {
        setObjectName(QStringLiteral("unittext"));
        m_ownToolTip = control->toolTip();
        control->installEventFilter(this);
        if (qobject_cast<QLabel*>(control)) {
            QSizePolicy policy = control->sizePolicy();
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            control->setSizePolicy(policy);
        }
    }

    QString text() const {
        const QString now = m_control->property("text").toString();
        return now == m_shown ? m_text : now;
    }

    void setText(const QString& text) {
        m_text = text;
        m_shown = m_control->property("text").toString();
        if (auto* edit = qobject_cast<QLineEdit*>(m_control)) {
            edit->setText(text);
            edit->setCursorPosition(0);
            m_shown = text;
        }
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_control &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            fit();
        return false;
    }

private:
    void fit() {
        // Text set past this helper (a cleared view) is the control's own from then on.
        const QString now = m_control->property("text").toString();
        if (now != m_shown) {
            m_text = now;
            m_shown = now;
        }
        const int width = m_control->contentsRect().width() - 2 * margin();
        const bool fits = m_control->fontMetrics().horizontalAdvance(m_text) <= width;
        if (auto* label = qobject_cast<QLabel*>(m_control)) {
            // A label not laid out yet keeps the whole text until it has its width.
            const QString shown =
                fits || !label->isVisible()
                    ? m_text
                    : label->fontMetrics().elidedText(m_text, Qt::ElideRight, width);
            if (label->text() != shown)
                label->setText(shown);
            m_shown = shown;
        } else {
            m_shown = m_text;
        }
        m_control->setToolTip(fits || m_text.isEmpty() ? m_ownToolTip : m_text);
    }

    int margin() const {
        if (const auto* label = qobject_cast<QLabel*>(m_control))
            return label->margin();
        return 4; // the edit's own text margin
    }

    QWidget* m_control;
    QString m_text;
    QString m_shown; // what this helper last put into the control
    QString m_ownToolTip;
};

TextFitter* fitterOf(const QWidget* control) {
    return control->findChild<TextFitter*>(QStringLiteral("unittext"), Qt::FindDirectChildrenOnly);
}

} // namespace

namespace unittext {

void show(QWidget* control, const QString& text) {
    if (!control)
        return;
    TextFitter* fitter = fitterOf(control);
    if (!fitter)
        fitter = new TextFitter(control);
    fitter->setText(mib::oneLineText(text));
}

QString whole(const QWidget* control) {
    if (const TextFitter* fitter = fitterOf(control))
        return fitter->text();
    return control->property("text").toString();
}

} // namespace unittext

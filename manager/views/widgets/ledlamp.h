#pragma once

#include <QColor>
#include <QWidget>

// A round indicator lamp with a colour; lit it shows the colour, out it is dark grey.
// The hint is the widget's tool tip.
class LedLamp : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(bool lit READ isLit WRITE setLit)
    Q_PROPERTY(QString hint READ hint WRITE setHint)

public:
    explicit LedLamp(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isLit() const { return m_lit; }
    void setLit(bool lit);
    QString hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }

    // The colour that is painted now: the lamp colour when lit, dark grey when out.
    QColor shownColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{0x00, 0xFF, 0x00};
    bool m_lit = false;
};

#include "controls/speedbutton.h"

#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOptionButton>

SpeedButton::SpeedButton(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    update();
    emit glyphChanged();
}

void SpeedButton::setSpacing(int spacing)
{
    m_spacing = spacing;
    update();
}

// The glyph's size in layout pixels, whatever its density.
QSize SpeedButton::glyphSize() const
{
    return m_glyph.deviceIndependentSize().toSize();
}

QSize SpeedButton::sizeHint() const
{
    const int glyphWidth = m_glyph.isNull() ? 0 : glyphSize().width() + m_spacing;
    return { glyphWidth + fontMetrics().horizontalAdvance(text()) + 12,
             qMax(glyphSize().height(), fontMetrics().height()) + 10 };
}

// A plain button shows itself pressed on its shortcut and clicks a tenth of a second later; this
// one clicks before the key is released, as its mouse click does, so that nothing is left
// pending once the window stops taking input.
bool SpeedButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (!shortcut->isAmbiguous() && shortcut->key() == this->shortcut()) {
            click();
            return true;
        }
    }
    return QAbstractButton::event(event);
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);

    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int glyphWidth = m_glyph.isNull() ? 0 : glyphSize().width() + m_spacing;
    // A pressed button shifts its contents like a pressed key.
    const int shift = isDown() ? 1 : 0;
    int x = (width() - glyphWidth - textWidth) / 2 + shift;

    if (!m_glyph.isNull()) {
        // A glyph of another density than the screen's is resampled, not picked pixel by pixel.
        if (!qFuzzyCompare(m_glyph.devicePixelRatio(), devicePixelRatioF()))
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(x, (height() - glyphSize().height()) / 2 + shift, m_glyph);
        x += glyphWidth;
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawText(QRect(x, shift, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

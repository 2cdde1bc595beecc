#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A momentary button that shows an optional glyph left of its caption, the pair centred,
// and never takes the keyboard focus; its shortcut (setShortcut()) clicks it at once.
class SpeedButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SpeedButton(const QString &caption, QWidget *parent = nullptr);

    void setGlyph(const QPixmap &glyph);
    QPixmap glyph() const { return m_glyph; }

    // Pixels between the glyph and the caption.
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }

    QSize sizeHint() const override;

signals:
    // After every setGlyph(), the same glyph again too.
    void glyphChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSize glyphSize() const;

    QPixmap m_glyph;
    int m_spacing = 4;
};

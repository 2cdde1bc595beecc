#pragma once

#include "display/ledtoggle.h"

#include <QObject>

#include <array>
#include <memory>

class FigureDocument;
class ImageList;
class LampLayer;
class SpeedButton;

// The toggles L0..L7: each click shows its LED on the lamp layer, dark first, then lit, and so
// on, with the matching glyph on the button. What they last showed is the window's preview, no
// part of the figure, yet each click is a step of the figure's history. Each button's
// accessible description tells a screen reader that state: not shown yet, dark or lit.
class LedToggleButtons : public QObject
{
    Q_OBJECT

public:
    LedToggleButtons(const std::array<SpeedButton *, LedCount> &buttons, LampLayer &lamps,
                     FigureDocument &document, QObject *parent);
    ~LedToggleButtons() override;

    LedPreview *preview() { return &m_preview; }
    const std::array<SpeedButton *, LedCount> &buttons() const { return m_buttons; }

private:
    void toggle(int led);
    void describeState(int led);

    std::array<SpeedButton *, LedCount> m_buttons;
    LampLayer &m_lamps;
    FigureDocument &m_document;
    std::unique_ptr<ImageList> m_glyphs;
    LedPreview m_preview;
};

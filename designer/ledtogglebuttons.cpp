/*
 * Turns clicks on the toggles into changes of the LED preview, the button's glyph and the lamp
 * layer. The glyph's change signal then refreshes the button's description, so a click and an undo
 * share one path.
 */
#include "designer/ledtogglebuttons.h"

#include "controls/imagelist.h"
#include "controls/speedbutton.h"
#include "display/lamplayer.h"
#include "document/figuredocument.h"
#include "messages/guarded.h"

LedToggleButtons::LedToggleButtons(const std::array<SpeedButton *, LedCount> &buttons,
                                   LampLayer &lamps, FigureDocument &document, QObject *parent)
    : QObject(parent)
    , m_buttons(buttons)
    , m_lamps(lamps)
    , m_document(document)
    , m_glyphs(std::make_unique<ImageList>(QStringLiteral(":/glyphs.png")))
{
    setObjectName(QStringLiteral("ledToggles"));
    for (int led = 0; led < LedCount; ++led) {
        connect(m_buttons[std::size_t(led)], &SpeedButton::clicked, this,
                [this, led] { runGuarded([this, led] { toggle(led); }); });
        // Undo writes the preview and then the glyph, as a click does, so the glyph's change
        // is when the state is known.
        connect(m_buttons[std::size_t(led)], &SpeedButton::glyphChanged, this,
                [this, led] { describeState(led); });
        // No glyph has changed yet, so the first description is set by hand.
        describeState(led);
    }
}

// Defined here because the unique_ptr needs the complete ImageList to delete it.
LedToggleButtons::~LedToggleButtons() = default;

void LedToggleButtons::toggle(int led)
{
    SpeedButton *button = m_buttons[std::size_t(led)];
    // Lives to the end of the method, so the step spans the preview, glyph and lamp.
    const FigureDocument::Step step(m_document, tr("Toggle %1").arg(button->text()));
    const LedToggle shown = toggleLed(m_preview, led);
    // Comes after toggleLed(), since describeState() runs on this change and reads the preview.
    button->setGlyph(m_glyphs->glyph(shown.glyph));
    m_lamps.DrawLamp(shown.lamp, shown.colour);
}

void LedToggleButtons::describeState(int led)
{
    SpeedButton *button = m_buttons[std::size_t(led)];
    // The missing glyph marks an LED not shown yet; the preview's `dark` alone cannot tell.
    if (button->glyph().isNull())
        button->setAccessibleDescription(tr("Not shown yet"));
    else
        button->setAccessibleDescription(m_preview.dark[std::size_t(led)] ? tr("Dark") : tr("Lit"));
}

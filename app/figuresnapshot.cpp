/*
 * Gathers the texts, numbers, glyphs, lamps, picture and pen position behind the control pointers
 * into one value. The figure and the toggle flags are copied through their pointers, so later
 * edits in the window leave a snapshot as it was.
 */
#include "app/figuresnapshot.h"

#include "app/picturebox.h"
#include "app/speedbutton.h"
#include "display/lamplayer.h"

#include <QLineEdit>

FigureSnapshot FigureSnapshot::of(const FigureControls &controls)
{
    FigureSnapshot snapshot;
    for (int field = 0; field < FigureFieldCount; ++field)
        snapshot.texts[std::size_t(field)] = controls.fields[std::size_t(field)]->text();
    snapshot.figure = *controls.figure;
    snapshot.preview = *controls.preview;
    for (int led = 0; led < LedCount; ++led)
        snapshot.glyphs[std::size_t(led)] = controls.toggles[std::size_t(led)]->glyph();
    snapshot.lamps = controls.lamps->lampImage();
    snapshot.picture = controls.picture->picture();
    snapshot.penPosition = controls.picture->penPosition();
    return snapshot;
}

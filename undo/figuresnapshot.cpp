/*
 * Gathers the current state of the document, toggles, lamps and picture into one value, so that
 * two moments can be compared.
 */
#include "undo/figuresnapshot.h"

#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "display/lamplayer.h"

FigureSnapshot FigureSnapshot::of(const FigureControls &controls)
{
    FigureSnapshot snapshot;
    snapshot.texts = controls.document->texts();
    snapshot.figure = controls.document->figure();
    // Copies the flags themselves, since undo and redo alter them in place through this pointer.
    snapshot.preview = *controls.preview;
    for (int led = 0; led < LedCount; ++led)
        snapshot.glyphs[std::size_t(led)] = controls.toggles[std::size_t(led)]->glyph();
    snapshot.lamps = controls.lamps->lampImage();
    snapshot.picture = controls.picture->picture();
    snapshot.penPosition = controls.picture->penPosition();
    return snapshot;
}

/*
 * Reduces two snapshots to the parts that differ, and writes either side of those parts back to
 * the window. Fields and numbers go through the document in one restore, while toggles, lamps and
 * picture are written to their own controls. Changes that touch only fields and numbers can also
 * be joined, which is how a run of typing stays one step.
 */
#include "undo/figurechange.h"

#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "display/lamplayer.h"
#include "undo/figuresnapshot.h"

#include <algorithm>

FigureChange::FigureChange(const FigureSnapshot &before, const FigureSnapshot &after)
    : m_lamps(before.lamps, after.lamps)
    , m_picture(before.picture, after.picture)
{
    for (int field = 0; field < FigureFieldCount; ++field) {
        const std::size_t i = std::size_t(field);
        if (before.texts[i] != after.texts[i])
            m_texts.push_back({ { before.texts[i], after.texts[i] }, field });
    }
    if (before.figure != after.figure)
        m_figure = { before.figure, after.figure };
    // Flag and glyph are kept together, so a toggle where just one of them changed still restores
    // both.
    for (int led = 0; led < LedCount; ++led) {
        const std::size_t i = std::size_t(led);
        // A glyph is only ever replaced, so a new pixmap is a new glyph.
        if (before.preview.dark[i] != after.preview.dark[i]
            || before.glyphs[i].cacheKey() != after.glyphs[i].cacheKey())
            m_toggles.push_back({ led,
                                  { before.preview.dark[i], after.preview.dark[i] },
                                  { before.glyphs[i], after.glyphs[i] } });
    }
    if (before.penPosition != after.penPosition)
        m_penPosition = { before.penPosition, after.penPosition };
}

bool FigureChange::isEmpty() const
{
    return m_texts.empty() && !m_figure && touchesOnlyFields();
}

// Texts and numbers are left out of the test on purpose: they are what absorb() can join, and the
// rest it cannot.
bool FigureChange::touchesOnlyFields() const
{
    return m_toggles.empty() && m_lamps.isEmpty() && m_picture.isEmpty() && !m_penPosition;
}

int FigureChange::onlyField() const
{
    return m_texts.size() == 1 && touchesOnlyFields() ? m_texts.front().field : -1;
}

void FigureChange::write(const FigureControls &controls, bool after) const
{
    if (!m_texts.empty() || m_figure) {
        // The numbers come from the step, not from the texts, which may be refused ones.
        FigureDocument::Texts texts = controls.document->texts();
        // Starts from the texts shown now and replaces the changed ones, so the other fields keep
        // what they hold.
        for (const Text &text : m_texts)
            texts[std::size_t(text.field)] = text.at(after);
        controls.document->restore(texts,
                                   m_figure ? m_figure->at(after) : controls.document->figure());
    }
    for (const Toggle &toggle : m_toggles) {
        controls.preview->dark[std::size_t(toggle.led)] = toggle.dark.at(after);
        controls.toggles[std::size_t(toggle.led)]->setGlyph(toggle.glyph.at(after));
    }
    if (!m_lamps.isEmpty()) {
        // The patch is applied to a copy of the current image, which is then set back, so pixels
        // outside the patch stay as they are now.
        QImage lamps = controls.lamps->lampImage();
        after ? m_lamps.applyAfter(lamps) : m_lamps.applyBefore(lamps);
        controls.lamps->setLampImage(lamps);
    }
    if (!m_picture.isEmpty()) {
        QImage picture = controls.picture->picture();
        after ? m_picture.applyAfter(picture) : m_picture.applyBefore(picture);
        controls.picture->setPicture(picture);
    }
    if (m_penPosition)
        controls.picture->setPenPosition(m_penPosition->at(after));
}

bool FigureChange::absorb(const FigureChange &later)
{
    // Tested before anything is altered, so a refusal leaves this change whole.
    if (!touchesOnlyFields() || !later.touchesOnlyFields())
        return false;
    for (const Text &text : later.m_texts) {
        // A field already here keeps its first value: "A" to "AB" followed by "AB" to "ABC"
        // becomes "A" to "ABC". A field new to this change is taken over as it is.
        const auto same = std::find_if(m_texts.begin(), m_texts.end(),
                                       [&](const Text &t) { return t.field == text.field; });
        if (same == m_texts.end())
            m_texts.push_back(text);
        else
            same->after = text.after;
    }
    // A field back at its first text is no change. Dropping it lets isEmpty() notice a run of
    // typing that cancelled itself out.
    std::erase_if(m_texts, [](const Text &t) { return t.before == t.after; });
    // Without numbers of its own, this change left them alone, so the later change's earlier value
    // also holds for the start of the joined one.
    if (later.m_figure)
        m_figure = { m_figure ? m_figure->before : later.m_figure->before, later.m_figure->after };
    if (m_figure && m_figure->before == m_figure->after)
        m_figure.reset();
    return true;
}

#pragma once

#include "undo/figurecontrols.h"
#include "undo/imagepatch.h"

#include <QPixmap>
#include <QString>

#include <optional>
#include <vector>

struct FigureSnapshot;

// One step of the figure as undo keeps it: of two snapshots, only the parts that differ, each
// with its value before and after. Undo and redo write those parts back and leave the rest of
// the window as it is, so what happened between steps without being one (a figure played, a
// refused entry in another field) stays.
class FigureChange
{
public:
    FigureChange(const FigureSnapshot &before, const FigureSnapshot &after);

    bool isEmpty() const;
    // The one field whose text changed, when only fields and their numbers did; -1 otherwise.
    int onlyField() const;

    // Puts back the parts as they were before, or after, the change. The fields' texts are set
    // without their change handlers running, and the numbers are the ones they stored.
    void undo(const FigureControls &controls) const { write(controls, false); }
    void redo(const FigureControls &controls) const { write(controls, true); }

    // Extends a change of fields by a later one: its values before stay, the later ones after.
    // False, and nothing changed, when either touches more than fields and numbers.
    bool absorb(const FigureChange &later);

private:
    template<typename Value> struct Pair {
        Value before;
        Value after;
        const Value &at(bool after_) const { return after_ ? after : before; }
    };
    struct Text : Pair<QString> {
        int field;
    };
    struct Toggle {
        int led;
        Pair<bool> dark;
        Pair<QPixmap> glyph;
    };

    void write(const FigureControls &controls, bool after) const;
    bool touchesOnlyFields() const;

    std::vector<Text> m_texts;
    std::optional<Pair<FigureState>> m_figure;
    std::vector<Toggle> m_toggles;
    ImagePatch m_lamps;
    ImagePatch m_picture;
    std::optional<Pair<QPoint>> m_penPosition;
};

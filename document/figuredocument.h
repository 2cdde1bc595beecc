#pragma once

#include "model/figurestate.h"
#include "model/namedfigure.h"

#include <QObject>
#include <QString>

#include <array>

// The figure being designed: its ten numbers, its name, and the texts of the eleven fields that
// show them. It is the only writer of the figure: the window's fields, the figure actions, undo
// and the tree link all go through it, and views follow its signals.
//
// A field's text is kept as typed, even when it is refused: the field goes on showing it, and
// its number stays what it was, as in the original program. Every other change (a load, the
// reset, the picture click's clearing of the timing, undo) sets texts and numbers together.
class FigureDocument : public QObject
{
    Q_OBJECT

public:
    // The fields, in the order the window's history names them.
    enum Field {
        FrameCountField = 0,
        DelayField = 1,
        FirstSlotField = 2, // the blink order's eight slots follow
        NameField = FirstSlotField + SlotCount,
    };
    static constexpr int FieldCount = NameField + 1;
    using Texts = std::array<QString, FieldCount>;

    // How a field's text came: typed by the user, or set at once (a spinner, a paste).
    enum class Edit { Typed, Set };

    explicit FigureDocument(QObject *parent = nullptr);

    const FigureState &figure() const { return m_figure; }
    const Texts &texts() const { return m_texts; }
    const QString &text(int field) const { return m_texts[std::size_t(field)]; }
    QString name() const { return text(NameField); }
    NamedFigure namedFigure() const;

    // Takes a field's new text. A numeric field converts it by the fields' rule; a text that is
    // not a number throws PinelumeError, and the field keeps its old number.
    void setText(int field, const QString &text, Edit edit = Edit::Set);

    // The ten numbers and the name, as if typed into the fields.
    void load(const NamedFigure &figure);
    // Every numeric field to 8: an empty figure.
    void reset();
    // The frame count and the delay to 0, as a click on the picture does.
    void clearTiming();
    // Texts and numbers as a snapshot held them, for undo.
    void restore(const Texts &texts, const FigureState &figure);

    // Groups every change from its construction to its destruction into one named step of the
    // history, with whatever else the window changes meanwhile (lamps, toggles, the picture).
    // Steps opened inside another belong to it.
    class Step
    {
    public:
        Step(FigureDocument &document, const QString &name);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        FigureDocument &m_document;
    };

signals:
    // A field's text changed, whatever changed it.
    void textChanged(int field, const QString &text);
    // One field's text was accepted and its number stored: a step of its own.
    void fieldEdited(int field, FigureDocument::Edit edit);
    // The numbers or the name changed.
    void changed();
    void stepStarted(const QString &name);
    void stepEnded();

private:
    void setAll(Texts texts, FigureState figure);
    static Texts textsOf(const NamedFigure &figure);

    FigureState m_figure;
    Texts m_texts;
};

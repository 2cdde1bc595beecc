/*
 * Turns the document's signals into commands on a QUndoStack. A grouped step is measured between a
 * snapshot at its start and one at its end. A field edit is announced after the fact, so its
 * earlier state is rebuilt from the texts and numbers remembered last. Both ways end in push(),
 * which drops empty changes and refreshes what is remembered.
 */
#include "undo/figureundo.h"

#include "undo/figurechange.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

// The fields as their labels on the window name them.
QString fieldName(int field)
{
    // The fields between the first two and the last are the blink slots, so field 2 reads "Blink
    // Order 1".
    if (field == 0)
        return QStringLiteral("NB_Trame");
    if (field == 1)
        return QStringLiteral("MilliSec");
    if (field == FigureFieldCount - 1)
        return QStringLiteral("Figure Name");
    return FigureUndo::tr("Blink Order %1").arg(field - 1);
}

// The only id a step merges on: typing, in the field it carries.
constexpr int TypingId = 1;

class FigureStep : public QUndoCommand
{
public:
    FigureStep(const QString &name, FigureChange change, const FigureControls &controls,
               int typedField)
        : QUndoCommand(name)
        , m_change(std::move(change))
        , m_controls(controls)
        , m_typedField(typedField)
    {
    }

    // An id of -1 tells the stack not to merge, so steps that are not typing stay separate.
    int id() const override { return m_typedField < 0 ? -1 : TypingId; }

    bool mergeWith(const QUndoCommand *other) override
    {
        // The cast holds because the stack offers only a command with the same id, and TypingId
        // marks a FigureStep.
        const auto *later = static_cast<const FigureStep *>(other);
        if (later->m_typedField != m_typedField || !m_change.absorb(later->m_change))
            return false;
        // The stack deletes a merged step that is marked obsolete, so no undo is left that would
        // do nothing.
        setObsolete(m_change.isEmpty()); // typed back to what it was
        return true;
    }

    // Pushing the step does not change the window: the change has been made already.
    void redo() override
    {
        // QUndoStack::push() calls redo() at once. The flag lets that first call pass, and later
        // ones write to the window.
        if (m_done)
            m_change.redo(m_controls);
        m_done = true;
    }
    void undo() override { m_change.undo(m_controls); }

private:
    FigureChange m_change;
    const FigureControls &m_controls; // FigureUndo's, which owns the stack and so this step
    int m_typedField;
    bool m_done = false;
};

} // namespace

FigureUndo::FigureUndo(const FigureControls &controls, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_stack(new QUndoStack(this))
{
    FigureDocument *document = m_controls.document;
    connect(document, &FigureDocument::stepStarted, this, &FigureUndo::startStep);
    connect(document, &FigureDocument::stepEnded, this, &FigureUndo::endStep);
    connect(document, &FigureDocument::fieldEdited, this, &FigureUndo::fieldEdited);
    // Undone or redone through the window's undo group as well as here.
    connect(m_stack, &QUndoStack::indexChanged, this, &FigureUndo::remember);
    // Gives the first edit an earlier state to compare with.
    remember();
}

void FigureUndo::startStep(const QString &name)
{
    // Steps may nest, and the outermost one sets the name and the snapshot. Depths 1, 2, 1, 0 make
    // a single push, at 0.
    if (m_openSteps++ > 0)
        return;
    m_stepName = name;
    m_stepBefore = FigureSnapshot::of(m_controls);
}

void FigureUndo::endStep()
{
    // The exchange also empties the member, so it does not keep the old images shared after the
    // step.
    if (--m_openSteps == 0)
        push(m_stepName, std::exchange(m_stepBefore, {}));
}

void FigureUndo::fieldEdited(int field, FigureDocument::Edit edit)
{
    // The open step's own snapshots already cover this edit.
    if (m_openSteps > 0)
        return;
    // The field has changed by now, so its old text and the old numbers are put in from memory.
    // Everything else is equal on both sides and drops out of the change.
    FigureSnapshot before = FigureSnapshot::of(m_controls);
    before.texts[std::size_t(field)] = m_knownTexts[std::size_t(field)];
    before.figure = m_knownFigure;
    if (edit == FigureDocument::Edit::Typed)
        push(tr("Typing in %1").arg(fieldName(field)), before, field);
    else
        push(tr("Set %1 to %2").arg(fieldName(field), m_controls.document->text(field)), before);
}

void FigureUndo::push(const QString &name, const FigureSnapshot &before, int typedField)
{
    FigureChange change(before, FigureSnapshot::of(m_controls));
    if (!change.isEmpty())
        m_stack->push(new FigureStep(name, std::move(change), m_controls, typedField));
    remember();
}

void FigureUndo::undo()
{
    m_stack->undo();
}

void FigureUndo::redo()
{
    m_stack->redo();
}

void FigureUndo::remember()
{
    // Undo and redo change the texts as well. Without a refresh after them, the next edit would
    // record a stale earlier value.
    m_knownTexts = m_controls.document->texts();
    m_knownFigure = m_controls.document->figure();
}

void FigureUndo::nameActions(const QUndoGroup &group, QAction *undo, QAction *redo)
{
    // The returned lambda copies its captures, because it outlives this call inside the
    // connections. An empty step text means there is nothing to name, so the plain verb is shown.
    const auto follow = [](QAction *action, const QString &verb, const QString &named) {
        return [=](const QString &step) {
            action->setText(step.isEmpty() ? verb : named.arg(step));
        };
    };
    const auto nameUndo = follow(undo, tr("Undo"), tr("Undo %1"));
    const auto nameRedo = follow(redo, tr("Redo"), tr("Redo %1"));
    connect(&group, &QUndoGroup::undoTextChanged, undo, nameUndo);
    connect(&group, &QUndoGroup::redoTextChanged, redo, nameRedo);
    connect(&group, &QUndoGroup::canUndoChanged, undo, &QAction::setEnabled);
    connect(&group, &QUndoGroup::canRedoChanged, redo, &QAction::setEnabled);
    // The signals report only later changes, so the present state is applied once by hand.
    nameUndo(group.undoText());
    nameRedo(group.redoText());
    undo->setEnabled(group.canUndo());
    redo->setEnabled(group.canRedo());
}

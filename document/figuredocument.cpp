/*
 * Keeps a figure's numbers and the texts of its fields side by side and signals their changes. A
 * single edit goes through setText, where the conversion can refuse it; the other changes build a
 * full set of texts and numbers and hand it to setAll. Load, reset and clearTiming also hold a
 * Step, so their signals fall between stepStarted and stepEnded.
 */
#include "document/figuredocument.h"

#include "model/strtoint.h"

#include <utility>

namespace {

// Where a numeric field keeps its number.
template<typename Figure> auto &numberOf(Figure &figure, int field)
{
    if (field == FigureDocument::FrameCountField)
        return figure.FrameCount;
    if (field == FigureDocument::DelayField)
        return figure.DelayMs;
    // Fields 2 to 9 become slots 0 to 7. The name field would land past the last slot, so callers
    // keep it out.
    return figure.BlinkOrder[std::size_t(field - FigureDocument::FirstSlotField)];
}

} // namespace

FigureDocument::FigureDocument(QObject *parent)
    : QObject(parent)
{
    const QString zero = QStringLiteral("0");
    for (int field = 0; field < NameField; ++field)
        m_texts[std::size_t(field)] = zero;
}

NamedFigure FigureDocument::namedFigure() const
{
    return { m_figure, name().toStdString() };
}

void FigureDocument::setText(int field, const QString &text, Edit edit)
{
    QString &stored = m_texts[std::size_t(field)];
    if (stored == text)
        return;
    // Stored and announced before the conversion: when StrToInt throws, the text stays, the number
    // is untouched, and neither fieldEdited nor changed goes out.
    stored = text;
    emit textChanged(field, text);
    if (field != NameField)
        numberOf(m_figure, field) = StrToInt(text.toStdString());
    emit fieldEdited(field, edit);
    emit changed();
}

FigureDocument::Texts FigureDocument::textsOf(const NamedFigure &named)
{
    Texts texts;
    for (int field = 0; field < NameField; ++field)
        texts[std::size_t(field)] = QString::number(numberOf(named.figure, field));
    texts[NameField] = QString::fromStdString(named.name);
    return texts;
}

void FigureDocument::load(const NamedFigure &figure)
{
    const Step step(*this, tr("Load figure"));
    setAll(textsOf(figure), figure.figure);
}

void FigureDocument::reset()
{
    const Step step(*this, QStringLiteral("Reset_Fig"));
    FigureState figure = m_figure;
    resetFigure(figure);
    setAll(textsOf({ figure, name().toStdString() }), figure);
}

void FigureDocument::clearTiming()
{
    const Step step(*this, tr("Click on the picture"));
    FigureState figure = m_figure;
    ::clearTiming(figure);
    // Starts from the texts as typed, so a refused text in a slot field survives; reset rebuilds
    // them from the numbers instead.
    Texts texts = m_texts;
    texts[FrameCountField] = texts[DelayField] = QStringLiteral("0");
    setAll(texts, figure);
}

void FigureDocument::restore(const Texts &texts, const FigureState &figure)
{
    setAll(texts, figure);
}

// Everything is stored before any signal goes out, so a view that sets its field from a signal
// and hands the same text back finds nothing to change. Taken by value: a caller may pass the
// document's own texts.
void FigureDocument::setAll(Texts texts, FigureState figure)
{
    const Texts before = std::exchange(m_texts, texts);
    const bool figureChanged = std::exchange(m_figure, figure) != figure;
    bool textsChanged = false;
    for (int field = 0; field < FieldCount; ++field) {
        if (before[std::size_t(field)] != texts[std::size_t(field)]) {
            textsChanged = true;
            emit textChanged(field, texts[std::size_t(field)]);
        }
    }
    // The texts can differ alone: where a refused "abc" stands over the number 3, loading a 3
    // changes only the text.
    if (figureChanged || textsChanged)
        emit changed();
}

FigureDocument::Step::Step(FigureDocument &document, const QString &name)
    : m_document(document)
{
    // Nesting is not counted here: an inner step sends its own pair of signals.
    emit m_document.stepStarted(name);
}

FigureDocument::Step::~Step()
{
    emit m_document.stepEnded();
}

/*
 * Drives a FigureDocument directly, without a window, and compares its texts, its numbers and the
 * signals it sends. A test makes its own document, brings it to a starting state, and only then
 * attaches a SignalLog, so the log holds just what the tested call sends. The table rows carry the
 * expected FigureState, so figures are compared whole and a change to the wrong number also fails.
 * Single edits, refused texts, bulk changes and calls that change nothing are covered in turn.
 */
#include "document/figuredocument.h"
#include "model/pinelumeerror.h"

#include <QSignalSpy>
#include <QTest>

using Field = FigureDocument::Field;

// Lets a FigureState travel in a QVariant, which is how QTest stores a table column and QFETCH
// reads it back.
Q_DECLARE_METATYPE(FigureState)

namespace {

// Starts from a default figure and sets one number. A field that is neither the frame count nor
// the delay is taken as a slot, without a range check, so the name field must not be passed:
// FirstSlotField + 3 sets BlinkOrder[3].
FigureState withNumber(int field, std::int32_t number)
{
    FigureState figure;
    if (field == Field::FrameCountField)
        figure.FrameCount = number;
    else if (field == Field::DelayField)
        figure.DelayMs = number;
    else
        figure.BlinkOrder[std::size_t(field - Field::FirstSlotField)] = number;
    return figure;
}

// Every signal the document sent, in order, as one readable line each.
class SignalLog
{
public:
    // The lambdas hold this and the connections last as long as the document, so the log must stay
    // where it is while the document can still send signals.
    explicit SignalLog(FigureDocument &document)
    {
        QObject::connect(&document, &FigureDocument::textChanged,
                         [this](int field, const QString &text) {
                             // The text is filled in last, so a "%1" typed into a field would stay
                             // as it is.
                             m_lines << QStringLiteral("text %1 %2").arg(field).arg(text);
                         });
        QObject::connect(&document, &FigureDocument::fieldEdited,
                         [this](int field, FigureDocument::Edit edit) {
                             m_lines << QStringLiteral("edited %1 %2")
                                                .arg(field)
                                                .arg(edit == FigureDocument::Edit::Typed ? "typed"
                                                                                         : "set");
                         });
        QObject::connect(&document, &FigureDocument::changed, [this] { m_lines << "changed"; });
        QObject::connect(&document, &FigureDocument::stepStarted,
                         [this](const QString &name) { m_lines << "step " + name; });
        QObject::connect(&document, &FigureDocument::stepEnded, [this] { m_lines << "end"; });
    }
    // Empties the log as well, so a second call returns only what came in between.
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    QStringList m_lines;
};

} // namespace

class TestFigureDocument : public QObject
{
    Q_OBJECT

private slots:
    void setText_data();
    void setText();
    void refusedTextKeepsTheNumber();
    void bulkChanges_data();
    void bulkChanges();
    void unchangedTextSendsNothing();
};

void TestFigureDocument::setText_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FigureState>("expected");

    // The plain 0 here and 1 in the next row must equal FrameCountField and DelayField, or
    // withNumber would treat them as slots.
    QTest::newRow("frame count") << int(Field::FrameCountField) << "12" << withNumber(0, 12);
    QTest::newRow("delay, negative") << int(Field::DelayField) << "-200" << withNumber(1, -200);
    QTest::newRow("first slot, hexadecimal")
            << int(Field::FirstSlotField) << "$7" << withNumber(Field::FirstSlotField, 7);
    // The slots end right before the name field. The number is read past the spaces, yet the text
    // keeps them.
    QTest::newRow("last slot, with spaces")
            << int(Field::NameField - 1) << "  3" << withNumber(Field::NameField - 1, 3);
    // A slot takes numbers that match no LED, up to the largest 32-bit one.
    QTest::newRow("slot beyond the LEDs") << int(Field::FirstSlotField + 3) << "0x7fffffff"
                                          << withNumber(Field::FirstSlotField + 3, 2147483647);
    QTest::newRow("the name: no number") << int(Field::NameField) << "Star" << FigureState {};
}

void TestFigureDocument::setText()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(FigureState, expected);

    FigureDocument document;
    SignalLog log(document);
    document.setText(field, text, FigureDocument::Edit::Typed);

    QCOMPARE(document.figure(), expected);
    QCOMPARE(document.text(field), text);
    // The order counts: the text first, then the edit with its kind, and "changed" last.
    QCOMPARE(log.take(), QStringList({ QStringLiteral("text %1 %2").arg(field).arg(text),
                                       QStringLiteral("edited %1 typed").arg(field), "changed" }));
    if (field == Field::NameField)
        QCOMPARE(document.namedFigure().name, text.toStdString());
}

// As in the original program: the field shows what was typed, the figure keeps its number, and
// no step of the history is made.
void TestFigureDocument::refusedTextKeepsTheNumber()
{
    FigureDocument document;
    document.setText(Field::DelayField, "300");
    SignalLog log(document);

    // Empty, not wholly a number, and too large for 32 bits.
    for (const QString text : { "", "12x", "99999999999" }) {
        QVERIFY_THROWS_EXCEPTION(PinelumeError, document.setText(Field::DelayField, text));
        QCOMPARE(document.figure().DelayMs, 300);
        QCOMPARE(document.text(Field::DelayField), text);
    }
    // The text is announced before the exception leaves setText, but neither "edited" nor
    // "changed" follows. The first line ends in a space because its text is empty.
    QCOMPARE(log.take(), QStringList({ "text 1 ", "text 1 12x", "text 1 99999999999" }));

    document.setText(Field::DelayField, "40"); // the field takes a number again afterwards
    QCOMPARE(document.figure().DelayMs, 40);
}

void TestFigureDocument::bulkChanges_data()
{
    QTest::addColumn<std::function<void(FigureDocument &)>>("change");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<FigureState>("figure");
    QTest::addColumn<QString>("step");

    // Ten numbers in field order (frame count, delay, eight slots), then the name, which a reset
    // leaves alone.
    const QStringList eights { "8", "8", "8", "8", "8", "8", "8", "8", "8", "8", "Old" };
    // The std::function wrapper is needed because QTest wants the exact type of the column, and a
    // bare lambda has a type of its own.
    QTest::newRow("reset") << std::function([](FigureDocument &d) { d.reset(); }) << eights
                           << FigureState { 8, 8, { 8, 8, 8, 8, 8, 8, 8, 8 } } << "Reset_Fig";
    QTest::newRow("load") << std::function([](FigureDocument &d) {
        d.load({ FigureState { 3, -5, { 0, 1, 2, 3, 4, 5, 6, 7 } }, "Star" });
    }) << QStringList { "3", "-5", "0", "1", "2", "3", "4", "5", "6", "7", "Star" }
                          << FigureState { 3, -5, { 0, 1, 2, 3, 4, 5, 6, 7 } } << "Load figure";
    QTest::newRow("clear the timing")
            << std::function([](FigureDocument &d) { d.clearTiming(); })
            << QStringList { "0", "0", "1", "2", "3", "4", "5", "6", "7", "x", "Old" }
            << FigureState { 0, 0, { 1, 2, 3, 4, 5, 6, 7, 9 } } << "Click on the picture";
}

// A bulk change sets texts and numbers together, the numbers from the figure and not from
// texts (a refused "x" stays as it is), in one step of the history.
void TestFigureDocument::bulkChanges()
{
    QFETCH(std::function<void(FigureDocument &)>, change);
    QFETCH(QStringList, texts);
    QFETCH(FigureState, figure);
    QFETCH(QString, step);

    FigureDocument document;
    // The last slot's text "x" and its number 9 disagree on purpose: a change that read the
    // numbers back from the texts could not arrive at 9.
    document.restore({ "12", "100", "1", "2", "3", "4", "5", "6", "7", "x", "Old" },
                     FigureState { 12, 100, { 1, 2, 3, 4, 5, 6, 7, 9 } });
    SignalLog log(document);
    change(document);

    // Both calls must refer to the same container, or the two iterators would not form a range.
    QCOMPARE(QStringList(document.texts().begin(), document.texts().end()), texts);
    QCOMPARE(document.figure(), figure);
    // The underscore is needed because Qt defines signals as a macro.
    const QStringList signals_ = log.take();
    QCOMPARE(signals_.first(), "step " + step);
    QCOMPARE(signals_.last(), QString("end"));
    QCOMPARE(signals_.count("changed"), 1);
    QVERIFY(!signals_.join('|').contains("edited")); // a bulk change is no field's edit
}

void TestFigureDocument::unchangedTextSendsNothing()
{
    FigureDocument document;
    document.setText(Field::NameField, "Red");
    SignalLog log(document);
    document.setText(Field::NameField, "Red");
    document.restore(document.texts(), document.figure());
    QCOMPARE(log.take(), QStringList());
}

QTEST_GUILESS_MAIN(TestFigureDocument)
#include "tst_figuredocument.moc"

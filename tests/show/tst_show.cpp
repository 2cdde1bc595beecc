/*
 * Checks the list of figures a Show keeps and the times it derives from them: edits that move,
 * take, insert or replace rows, where each row starts, the total, and which row plays at a given
 * moment. The figures have known lengths, mostly 20 ms, and their names are joined into one
 * string, so an order of rows is compared as text. Qt Test runs a slot with a _data partner once
 * for each row of that table. The last test makes random edits and compares the result with a show
 * built afresh.
 */
#include "model/playschedule.h"
#include "show/show.h"
#include "tests/support/namedfigures.h"

#include <QTest>

#include <random>

namespace {

// One LED each, `delay` ms each way: 2 * frames * delay ms.
NamedFigure timed(const std::string &name, std::int32_t frames = 1, std::int32_t delay = 10)
{
    // The defaults give 2 * 1 * 10 = 20 ms, the unit most expected times below are counted in.
    // Zero frames or a zero delay gives a figure that takes no time.
    return namedFigure(frames, { 0, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, delay, name);
}

// "abcde": five figures named by letter.
Show lettered(const std::string &names)
{
    std::vector<NamedFigure> figures;
    for (const char name : names)
        figures.push_back(timed(std::string(1, name)));
    return Show(figures);
}

// The names are joined without a separator, so the result shows the order clearly only while names
// are one letter long.
QString namesOf(const std::vector<NamedFigure> &figures)
{
    QString names;
    for (const NamedFigure &figure : figures)
        names += QString::fromStdString(figure.name);
    return names;
}

using Rows = std::vector<int>;
using Times = std::vector<std::int64_t>;

} // namespace

// Lets the vectors travel through addColumn() and QFETCH. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Times)
Q_DECLARE_METATYPE(std::vector<NamedFigure>)

class TestShow : public QObject
{
    Q_OBJECT

private slots:
    void move_data();
    void move();
    void take_data();
    void take();
    void insertAndReplace();
    void times_data();
    void times();
    void rowAt_data();
    void rowAt();
    void startsFollowEveryEdit();
};

void TestShow::move_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("firstRow");

    QTest::newRow("one row up") << Rows { 3 } << 1 << "adbce" << 1;
    QTest::newRow("one row down, before the row after next") << Rows { 1 } << 3 << "acbde" << 2;
    QTest::newRow("one row down to the end") << Rows { 0 } << 5 << "bcdea" << 4;
    QTest::newRow("to its own place") << Rows { 2 } << 2 << "abcde" << 2;
    QTest::newRow("to just below itself") << Rows { 2 } << 3 << "abcde" << 2;
    // `before` counts rows as they stood before the move, so each moved row above it brings the
    // landing place up by one. Both rows 0 and 2 lie above 4: the block lands at 4 - 2 = 2, the
    // row move() returns.
    QTest::newRow("apart rows gather down") << Rows { 0, 2 } << 4 << "bdace" << 2;
    // Moved rows keep their order in the list, not the order given: "ce", although 4 comes first.
    QTest::newRow("apart rows gather up") << Rows { 4, 2 } << 0 << "ceabd" << 0;
    // Only row 1 lies above row 2, so the block lands at 2 - 1 = 1, after "a".
    QTest::newRow("before a row among them") << Rows { 1, 2, 4 } << 2 << "abced" << 1;
    // Only row 3 counts here: its repeat, -1 and 9 are ignored.
    QTest::newRow("rows given twice or outside") << Rows { 3, 3, -1, 9 } << 0 << "dabce" << 0;
}

void TestShow::move()
{
    QFETCH(Rows, rows);
    QFETCH(int, before);
    QFETCH(QString, expected);
    QFETCH(int, firstRow);

    Show show = lettered("abcde");
    QCOMPARE(show.move(rows, before), firstRow);
    QCOMPARE(namesOf(show.figures()), expected);
}

void TestShow::take_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("taken");

    QTest::newRow("the first") << Rows { 0 } << "bcde"
                               << "a";
    QTest::newRow("the last") << Rows { 4 } << "abcd"
                              << "e";
    QTest::newRow("apart, out of order") << Rows { 3, 1 } << "ace"
                                         << "bd";
    QTest::newRow("all") << Rows { 0, 1, 2, 3, 4 } << ""
                         << "abcde";
    QTest::newRow("none") << Rows {} << "abcde"
                          << "";
}

void TestShow::take()
{
    QFETCH(Rows, rows);
    QFETCH(QString, left);
    QFETCH(QString, taken);

    Show show = lettered("abcde");
    QCOMPARE(namesOf(show.take(rows)), taken);
    QCOMPARE(namesOf(show.figures()), left);
    // Every lettered figure lasts 20 ms, so the total must shrink with the rows taken.
    QCOMPARE(show.totalMs(), std::int64_t(20 * left.size()));
}

void TestShow::insertAndReplace()
{
    Show show = lettered("ad");
    show.insert(1, { timed("b"), timed("c") });
    show.insert(show.size(), { timed("e", 2) });
    QCOMPARE(namesOf(show.figures()), QString("abcde"));
    // Four figures of 20 ms precede "e", whose two frames add 40 ms: 80 + 40 = 120.
    QCOMPARE(show.startMs(4), std::int64_t(80));
    QCOMPARE(show.totalMs(), std::int64_t(120));

    // The new first figure lasts 60 ms instead of 20, so every later start and the total move by
    // 40.
    show.replace(0, timed("A", 3));
    QCOMPARE(namesOf(show.figures()), QString("Abcde"));
    QCOMPARE(show.startMs(1), std::int64_t(60));
    QCOMPARE(show.totalMs(), std::int64_t(160));
}

void TestShow::times_data()
{
    QTest::addColumn<std::vector<NamedFigure>>("figures");
    QTest::addColumn<Times>("starts");
    QTest::addColumn<std::int64_t>("total");

    const NamedFigure noFrame = timed("no frame", 0);
    const NamedFigure noDelay = timed("no delay", 5, 0);
    // 9 and -1 count as no LED, just like NoLed, so this figure takes no time despite its frames
    // and delay.
    const NamedFigure noLed
            = namedFigure(3, { NoLed, 9, -1, NoLed, NoLed, NoLed, NoLed, NoLed }, 10, "no LED");
    // Eight LEDs give 2 * 8 * frames * delay with both factors near 2^31, far more than 64 bits
    // can hold.
    const NamedFigure longest = namedFigure(std::numeric_limits<std::int32_t>::max(),
                                            { 0, 1, 2, 3, 4, 5, 6, 7 },
                                            std::numeric_limits<std::int32_t>::max(), "longest");

    QTest::newRow("empty") << std::vector<NamedFigure> {} << Times {} << std::int64_t(0);
    // The lengths are 2 * 1 * 10 = 20, 2 * 3 * 7 = 42 and 2 * 2 * 1 = 4 ms.
    QTest::newRow("each starts where the one before ends")
            << std::vector { timed("a", 1, 10), timed("b", 3, 7), timed("c", 2, 1) }
            << Times { 0, 20, 62 } << std::int64_t(66);
    QTest::newRow("figures that play nothing take no time")
            << std::vector { noFrame, timed("a"), noDelay, noLed, timed("b") }
            << Times { 0, 0, 20, 20, 20 } << std::int64_t(40);
    // Once the sum saturates it stays there: the figure after the longest starts at NeverMs too.
    QTest::newRow("a figure of some 2^66 ms saturates")
            << std::vector { timed("a"), longest, timed("b") } << Times { 0, 20, NeverMs }
            << NeverMs;
}

void TestShow::times()
{
    QFETCH(std::vector<NamedFigure>, figures);
    QFETCH(Times, starts);
    QFETCH(std::int64_t, total);

    const Show show(figures);
    Times actual;
    for (int row = 0; row < show.size(); ++row)
        actual.push_back(show.startMs(row));
    QCOMPARE(actual, starts);
    QCOMPARE(show.totalMs(), total);
}

void TestShow::rowAt_data()
{
    QTest::addColumn<std::int64_t>("ms");
    QTest::addColumn<int>("row");

    // a 0..20, nothing, b 20..60, nothing at the end.
    QTest::newRow("the start") << std::int64_t(0) << 0;
    QTest::newRow("inside the first") << std::int64_t(19) << 0;
    // Row 1 also starts at 20 but lasts no time, so the moment belongs to row 2.
    QTest::newRow("a boundary belongs to the next that takes time") << std::int64_t(20) << 2;
    QTest::newRow("the last millisecond") << std::int64_t(59) << 2;
    // The end is exclusive. The last figure starts at 60 but plays nothing, so no row is found.
    QTest::newRow("the end") << std::int64_t(60) << -1;
    QTest::newRow("before the start") << std::int64_t(-1) << -1;
}

void TestShow::rowAt()
{
    QFETCH(std::int64_t, ms);
    QFETCH(int, row);

    const Show show({ timed("a"), timed("nothing", 0), timed("b", 2), timed("end", 0) });
    QCOMPARE(show.rowAt(ms), row);
}

// The starts a show keeps between edits are those of the same list made afresh.
void TestShow::startsFollowEveryEdit()
{
    // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> frames(0, 4), delay(0, 50), pick(0, 1000);
    Show show;
    for (int edit = 0; edit < 400; ++edit) {
        const int size = show.size();
        // On an empty show this is row 0, which does not exist; take() and move() must cope with
        // it, while replace() is left out below.
        const int row = size == 0 ? 0 : pick(random) % size;
        switch (pick(random) % 4) {
        case 0:
            show.insert(pick(random) % (size + 1), { timed("x", frames(random), delay(random)) });
            break;
        case 1:
            show.take({ row });
            break;
        case 2:
            if (size > 0)
                show.replace(row, timed("y", frames(random), delay(random)));
            break;
        default:
            show.move({ row, pick(random) % (size + 1) }, pick(random) % (size + 1));
        }
        const Show fresh(show.figures());
        // Asking for every seventh start only leaves the others unasked when the next edit comes,
        // so edits meet a show whose starts were read in part.
        for (int at = 0; at < show.size(); at += 7)
            QCOMPARE(show.startMs(at), fresh.startMs(at));
        QCOMPARE(show.totalMs(), fresh.totalMs());
    }
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QTEST_GUILESS_MAIN(TestShow)
#include "tst_show.moc"

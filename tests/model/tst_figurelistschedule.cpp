/*
 * Checks scheduleFigureList against lists of LED switches worked out by hand. Each data row gives
 * the figures of the loop, an end time in milliseconds and the switches expected before that end.
 * The figures play in order and start over after the last one, and the result is compared as text.
 */
#include "model/figurelistschedule.h"
#include "tests/support/namedfigures.h"

#include <QTest>

#include <limits>

// QTest columns carry their values as meta types, so both vectors are declared here, outside the
// unnamed namespace and before addColumn uses them.
Q_DECLARE_METATYPE(std::vector<FigureState>)
Q_DECLARE_METATYPE(std::vector<LedSwitch>)

namespace {

// Comparing text lets a failure print both lists in readable form: { 5, true, 100 } becomes "5
// lit@100 ".
QByteArray describe(const std::vector<LedSwitch> &switches)
{
    QByteArray text;
    for (const LedSwitch &s : switches)
        text += QByteArray::number(s.led) + (s.lit ? " lit@" : " dark@")
                + QByteArray::number(s.atMs) + ' ';
    return text;
}

} // namespace

class TestFigureListSchedule : public QObject
{
    Q_OBJECT

private slots:
    void switchesOfTheLoop_data();
    void switchesOfTheLoop();
};

void TestFigureListSchedule::switchesOfTheLoop_data()
{
    QTest::addColumn<std::vector<FigureState>>("figures");
    QTest::addColumn<qint64>("endMs");
    QTest::addColumn<std::vector<LedSwitch>>("expected");

    // Times built from this limit do not fit 32 bits: three waits make 3 * 2147483647 = 6442450941
    // ms. The last row therefore widens to qint64 before it multiplies.
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // The slots holding 8 light nothing and take no time. Two LEDs with a dark and a lit wait of
    // 100 ms each make a pass of 400 ms.
    const FigureState fiveAndSeven = figureOf(1, { 5, 7, 8, 8, 8, 8, 8, 8 }, 100);
    const FigureState noWait = figureOf(3, { 1, 2, 8, 8, 8, 8, 8, 8 }, 0);
    const FigureState noFrame = figureOf(0, { 0, 1, 2, 3, 4, 5, 6, 7 }, 10);
    const std::vector<LedSwitch> none;

    // Two passes of 400 ms fill the 800 ms exactly. The third would begin with LED 5 going dark at
    // 800, which is no longer included.
    QTest::newRow("one figure plays again and again; endMs is left out")
            << std::vector { fiveAndSeven } << qint64(800)
            << std::vector<LedSwitch> { { 5, false, 0 },   { 5, true, 100 },  { 7, false, 200 },
                                        { 7, true, 300 },  { 5, false, 400 }, { 5, true, 500 },
                                        { 7, false, 600 }, { 7, true, 700 } };
    // The first figure lasts 2 frames * 2 waits * 10 ms = 40 ms and the second 2 * 50 = 100 ms, so
    // the loop restarts at 140. An end of 141 just admits that switch.
    QTest::newRow("each figure starts when the last wait of the one before ends")
            << std::vector { figureOf(2, { 0, 8, 8, 8, 8, 8, 8, 8 }, 10),
                             figureOf(1, { 3, 8, 8, 8, 8, 8, 8, 8 }, 50) }
            << qint64(141)
            << std::vector<LedSwitch> { { 0, false, 0 },  { 0, true, 10 },  { 0, false, 20 },
                                        { 0, true, 30 },  { 3, false, 40 }, { 3, true, 90 },
                                        { 0, false, 140 } };
    QTest::newRow("a figure without a wait shows nothing and takes no time")
            << std::vector { noWait, figureOf(1, { 4, 8, 8, 8, 8, 8, 8, 8 }, 5), noWait }
            << qint64(11)
            << std::vector<LedSwitch> { { 4, false, 0 }, { 4, true, 5 }, { 4, false, 10 } };
    // Here the frame count is 0, although all slots are filled and the delay is not 0. The loop
    // lasts 2 * 7 = 14 ms.
    QTest::newRow("a figure that plays nothing takes no time")
            << std::vector { noFrame, figureOf(1, { 6, 8, 8, 8, 8, 8, 8, 8 }, 7), noFrame }
            << qint64(15)
            << std::vector<LedSwitch> { { 6, false, 0 }, { 6, true, 7 }, { 6, false, 14 } };
    // Equal neighbours are not merged: each slot has its own dark and lit wait, so LED 3 goes dark
    // again at 40.
    QTest::newRow("the same LED twice in a row")
            << std::vector { figureOf(1, { 3, 3, 8, 8, 8, 8, 8, 8 }, 20) } << qint64(61)
            << std::vector<LedSwitch> {
                   { 3, false, 0 }, { 3, true, 20 }, { 3, false, 40 }, { 3, true, 60 }
               };
    // Laying out every pass of a loop that takes no time would never end.
    QTest::newRow("nothing takes time: no switch, ever")
            << std::vector { noWait, noFrame } << std::numeric_limits<qint64>::max() << none;
    QTest::newRow("no figure") << std::vector<FigureState> {} << std::numeric_limits<qint64>::max()
                               << none;
    // The whole figure lasts 2^31 frames of 16 waits of 2^31 ms, more than 64 bits of ms hold.
    QTest::newRow("largest frame count and delay")
            << std::vector { figureOf(max, { 0, 1, 2, 3, 4, 5, 6, 7 }, max), fiveAndSeven }
            << 3 * qint64(max) + 1
            << std::vector<LedSwitch> { { 0, false, 0 },
                                        { 0, true, max },
                                        { 1, false, 2 * qint64(max) },
                                        { 1, true, 3 * qint64(max) } };
}

void TestFigureListSchedule::switchesOfTheLoop()
{
    QFETCH(std::vector<FigureState>, figures);
    QFETCH(qint64, endMs);
    QFETCH(std::vector<LedSwitch>, expected);

    const std::vector<LedSwitch> switches = scheduleFigureList(figures, endMs);
    QCOMPARE(describe(switches), describe(expected));
}

QTEST_GUILESS_MAIN(TestFigureListSchedule)
#include "tst_figurelistschedule.moc"

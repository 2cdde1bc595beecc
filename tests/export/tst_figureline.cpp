/*
 * Checks the exact bytes that FigureLine makes from a figure and a name. Each row of
 * figureLine_data() pairs a FigureState and a raw name with the whole expected line, and
 * figureLine() compares the two in memory, without writing a file. Most rows start from
 * starFigure(), whose playback fields hold values that would show up in the line if they were ever
 * written.
 */
#include "export/figureline.h"
#include "figure/figurestate.h"

#include <QTest>

#include <cstdint>
#include <limits>

// Makes the type known to Qt's metatype system, through which addColumn and QFETCH store and fetch
// a column.
Q_DECLARE_METATYPE(FigureState)

class TestFigureLine : public QObject
{
    Q_OBJECT

private slots:
    void figureLine_data();
    void figureLine();
};

namespace {

FigureState figureOf(std::int32_t frameCount, std::array<std::int32_t, 8> blinkOrder, std::int32_t delayMs)
{
    FigureState figure;
    figure.FrameCount = frameCount;
    figure.BlinkOrder = blinkOrder;
    figure.DelayMs = delayMs;
    return figure;
}

FigureState starFigure()
{
    FigureState star = figureOf(3, { 0, 1, 2, 3, 4, 5, 6, 7 }, 250);
    // Playback state is not part of the figure and must not reach the file.
    star.PlayOrder = { 7, 7, 7, 7, 7, 7, 7, 7 };
    star.LedDark = { 1, 1, 1, 1, 1, 1, 1, 1 };
    return star;
}

} // namespace

void TestFigureLine::figureLine_data()
{
    QTest::addColumn<FigureState>("figure");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");

    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    FigureState reset = starFigure();
    resetFigure(reset);

    QTest::newRow("star, the 45-byte example") << starFigure() << QByteArray("Star")
                                               << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //Star\r\n");
    QTest::newRow("empty name ends the comment at once")
            << starFigure() << QByteArray() << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //\r\n");
    // The frame count, the eight slots and the delay are all 8 after a reset, so the line holds
    // ten eights.
    QTest::newRow("reset figure: every number 8")
            << reset << QByteArray("Vide") << QByteArray("SomeOne (8,8,8,8,8,8,8,8,8,8);     //Vide\r\n");
    QTest::newRow("negative slots and delay")
            << figureOf(0, { -1, 2, -30, 4, -500, 6, -7000, 0 }, -250) << QByteArray("n")
            << QByteArray("SomeOne (0,-1,2,-30,4,-500,6,-7000,0,-250);     //n\r\n");
    // The minimum has no positive int32 counterpart, so a formatter that negated a number before
    // printing its digits would overflow here.
    QTest::newRow("int32 extremes")
            << figureOf(min, { max, min, max, min, max, min, max, min }, max) << QByteArray("x")
            << QByteArray("SomeOne (-2147483648,2147483647,-2147483648,2147483647,-2147483648,"
                          "2147483647,-2147483648,2147483647,-2147483648,2147483647);     //x\r\n");
    // The name is typed as letters and expected as escaped bytes: É must come out as c3 89,
    // neither re-encoded nor replaced.
    QTest::newRow("UTF-8 name with accents kept byte for byte")
            << starFigure() << QByteArray("Étoile filante à Noël")
            << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //\xc3\x89toile filante \xc3\xa0 No\xc3\xabl\r\n");
    QTest::newRow("a path in the name stays in the comment")
            << starFigure() << QByteArray("figures/Star")
            << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //figures/Star\r\n");
}

void TestFigureLine::figureLine()
{
    QFETCH(FigureState, figure);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);

    // The view takes its length from the array instead of looking for a terminator, and name
    // outlives the call that reads it.
    const std::string line = FigureLine(figure, std::string_view(name.constData(), std::size_t(name.size())));
    QCOMPARE(QByteArray::fromStdString(line), expected);
}

QTEST_GUILESS_MAIN(TestFigureLine)
#include "tst_figureline.moc"

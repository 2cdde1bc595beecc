/*
 * Checks the text side of a figure: that FigureLine writes the numbers, the fixed spacing, the
 * name and the CR LF byte for byte, and that isValidFigureName refuses names that could break out
 * of the // comment they end up in. Both tests are tables: QTest calls the _data slot first, then
 * runs the matching slot once for each row. The two functions are checked apart, and no row passes
 * a name through both.
 */
#include "figurefile/figureline.h"
#include "figurefile/figurename.h"
#include "model/figurestate.h"
#include "tests/support/namedfigures.h"

#include <QTest>

#include <cstdint>
#include <limits>

// Lets a table column hold a FigureState; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FigureState)

class TestFigureLine : public QObject
{
    Q_OBJECT

private slots:
    void figureLine_data();
    void figureLine();
    void namesThatStayInsideTheComment_data();
    void namesThatStayInsideTheComment();
};

namespace {

FigureState starFigure()
{
    return figureOf(3, { 0, 1, 2, 3, 4, 5, 6, 7 }, 250);
}

} // namespace

void TestFigureLine::figureLine_data()
{
    QTest::addColumn<FigureState>("figure");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");

    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // Starts from the star because none of its numbers is 8: a field that resetFigure left alone
    // would show in the expected line.
    FigureState reset = starFigure();
    resetFigure(reset);

    QTest::newRow("star, the 45-byte example")
            << starFigure() << QByteArray("Star")
            << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //Star\r\n");
    QTest::newRow("empty name ends the comment at once")
            << starFigure() << QByteArray()
            << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //\r\n");
    QTest::newRow("reset figure: every number 8")
            << reset << QByteArray("Vide")
            << QByteArray("SomeOne (8,8,8,8,8,8,8,8,8,8);     //Vide\r\n");
    QTest::newRow("negative slots and delay")
            << figureOf(0, { -1, 2, -30, 4, -500, 6, -7000, 0 }, -250) << QByteArray("n")
            << QByteArray("SomeOne (0,-1,2,-30,4,-500,6,-7000,0,-250);     //n\r\n");
    // The smallest number has no positive counterpart in 32 bits, so code that formats by negating
    // first would fail here.
    QTest::newRow("int32 extremes")
            << figureOf(min, { max, min, max, min, max, min, max, min }, max) << QByteArray("x")
            << QByteArray("SomeOne (-2147483648,2147483647,-2147483648,2147483647,-2147483648,"
                          "2147483647,-2147483648,2147483647,-2147483648,2147483647);     //x\r\n");
    QTest::newRow("UTF-8 name with accents kept byte for byte")
            << starFigure() << QByteArray("Étoile filante à Noël")
            << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //\xc3\x89toile filante \xc3\xa0 "
                          "No\xc3\xabl\r\n");
    QTest::newRow("a path in the name stays in the comment")
            << starFigure() << QByteArray("figures/Star")
            << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //figures/Star\r\n");
}

void TestFigureLine::figureLine()
{
    QFETCH(FigureState, figure);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);

    const std::string line
            = FigureLine(figure, std::string_view(name.constData(), std::size_t(name.size())));
    QCOMPARE(QByteArray::fromStdString(line), expected);
}

void TestFigureLine::namesThatStayInsideTheComment_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("valid");

    // With c = 0x0A the text after the break would be a program line of its own, "ledOn(3);",
    // instead of part of the comment.
    for (int c = 0x00; c <= 0x1F; ++c) {
        const QByteArray row = "U+" + QByteArray::number(c, 16).rightJustified(4, '0');
        QTest::newRow(row.constData()) << QByteArray("Red") + char(c) + "ledOn(3);" << false;
    }
    QTest::newRow("U+007F") << QByteArray("Red\x7f") << false;
    // In UTF-8 these controls are 0xC2 followed by a byte equal to the code point: U+0085 is C2
    // 85.
    for (int c = 0x80; c <= 0x9F; ++c) {
        const QByteArray row = "U+" + QByteArray::number(c, 16).rightJustified(4, '0');
        QTest::newRow(row.constData()) << QByteArray("Red\xc2") + char(c) << false;
    }
    QTest::newRow("line break at the start") << QByteArray("\nRed") << false;
    // A backslash at the end of a // comment joins the next program line to it, so that line would
    // silently become comment too.
    QTest::newRow("trailing backslash") << QByteArray("Red\\") << false;
    QTest::newRow("only a backslash") << QByteArray("\\") << false;
    QTest::newRow("backslash, then spaces") << QByteArray("Red\\  ") << false;
    QTest::newRow("the trigraph of a backslash") << QByteArray("Red?\?/") << false;

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("backslash inside") << QByteArray("Red\\Green") << true;
    QTest::newRow("path") << QByteArray("figures/2026/Red") << true;
    QTest::newRow("UTF-8 letters") << QByteArray("\xc3\x89toile de No\xc3\xabl") << true;
    QTest::newRow("U+00A0, just past the controls") << QByteArray("Red\xc2\xa0") << true;
    // Ends in 0x80 like U+0080 does, but after another lead byte, so a check that looked at the
    // second byte alone would refuse it wrongly.
    QTest::newRow("U+0100, lead byte 0xC4") << QByteArray("Red\xc4\x80") << true;
    QTest::newRow("spaces and punctuation") << QByteArray(" Red, green; blue! ") << true;
}

void TestFigureLine::namesThatStayInsideTheComment()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);

    QCOMPARE(isValidFigureName(std::string_view(name.constData(), std::size_t(name.size()))),
             valid);
}

QTEST_GUILESS_MAIN(TestFigureLine)
#include "tst_figureline.moc"

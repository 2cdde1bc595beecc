/*
 * Checks StrToInt, which reads a 32-bit integer from text: leading spaces, a sign, a hex prefix
 * ($, x or 0x) and then digits up to the end, all but the digits optional. Fixed rows give
 * accepted texts with their values, and rejected texts that must throw a PinelumeError quoting the
 * field. Two round trips then write sample numbers as decimal and hex text and read them back.
 */
#include "model/strtoint.h"

#include "model/pinelumeerror.h"

#include <QTest>

#include <charconv>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The view points into bytes without copying, so it must not outlive them.
std::string_view viewOf(const QByteArray &bytes)
{
    return { bytes.constData(), std::size_t(bytes.size()) };
}

// Builds the expected sentence around the field text. Going from UTF-8 to QString and back leaves
// valid UTF-8 as it was, so quoted accents compare byte for byte.
QByteArray messageFor(const QByteArray &fieldText)
{
    return QStringLiteral("'%1' n'est pas une valeur entière correcte")
            .arg(QString::fromUtf8(fieldText))
            .toUtf8();
}

// The extremes first, then a spread over the whole 32-bit range.
std::vector<std::int32_t> sampleValues()
{
    using Limits = std::numeric_limits<std::int32_t>;
    std::vector<std::int32_t> values { Limits::min(),     Limits::min() + 1, -1, 0, 1,
                                       Limits::max() - 1, Limits::max() };
    // The fixed seed makes the generator give the same sequence in each run, so a failure can be
    // repeated.
    std::mt19937 generator(20231224);
    std::uniform_int_distribution<std::int32_t> anyValue(Limits::min(), Limits::max());
    for (int i = 0; i < 50000; ++i)
        values.push_back(anyValue(generator));
    return values;
}

// Writes the 32-bit pattern as eight digits with leading zeros: 26 gives 0000001A and -1 gives
// FFFFFFFF.
std::string hexDigitsOf(std::int32_t value, bool lowerCase)
{
    // Eight digits and the terminating zero.
    char digits[9];
    std::snprintf(digits, sizeof digits, lowerCase ? "%08x" : "%08X",
                  unsigned(std::uint32_t(value)));
    return digits;
}

} // namespace

class TestStrToInt : public QObject
{
    Q_OBJECT

private slots:
    void acceptedText_data();
    void acceptedText();
    void rejectedText_data();
    void rejectedText();
    void emptyTextQuotesNothing();
    void decimalRoundTripMatchesTheStandardLibrary();
    void hexRoundTripReadsTheSignedBitPattern();
};

void TestStrToInt::acceptedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("dollar hex") << QByteArray("$1A") << 26;
    QTest::newRow("lower-case hex digits") << QByteArray("$ff") << 255;
    QTest::newRow("x prefix") << QByteArray("x1F") << 31;
    QTest::newRow("X prefix") << QByteArray("X1F") << 31;
    QTest::newRow("0x prefix") << QByteArray("0x1F") << 31;
    QTest::newRow("0X prefix, mixed-case digits") << QByteArray("0X1f") << 31;
    QTest::newRow("hex zero") << QByteArray("0x0") << 0;
    // A 0 begins a prefix only if x or X follows; alone it is a digit.
    QTest::newRow("lone zero is decimal") << QByteArray("0") << 0;
    QTest::newRow("negative zero") << QByteArray("-0") << 0;
    QTest::newRow("leading space skipped") << QByteArray(" 7") << 7;
    QTest::newRow("sign after spaces") << QByteArray("  -3") << -3;
    QTest::newRow("minus") << QByteArray("-1") << -1;
    QTest::newRow("plus") << QByteArray("+5") << 5;
    QTest::newRow("largest decimal") << QByteArray("2147483647") << 2147483647;
    // Written as a difference because 2147483648 does not fit an int, and the minus would be
    // applied to it only afterwards.
    QTest::newRow("smallest decimal") << QByteArray("-2147483648") << int(-2147483647 - 1);
    QTest::newRow("decimal leading zeros") << QByteArray("0000000000012") << 12;
    QTest::newRow("leading zeros before the smallest")
            << QByteArray("-00000000002147483648") << int(-2147483647 - 1);
    // The limit is eight significant digits, so leading zeros may make the text longer.
    QTest::newRow("nine hex digits, leading zero not counted") << QByteArray("$000000001") << 1;
    QTest::newRow("many hex zeros before eight digits") << QByteArray("$0000000000FFFFFFFF") << -1;
    QTest::newRow("hex of only zeros") << QByteArray("$00000000000") << 0;
    QTest::newRow("largest hex") << QByteArray("$7FFFFFFF") << 2147483647;
    QTest::newRow("all bits set is -1") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("top bit alone is the smallest")
            << QByteArray("$80000000") << int(-2147483647 - 1);
    // The digits are read as a signed pattern first, here -1, and the minus then turns that into
    // 1. Negating 4294967295 instead would not fit.
    QTest::newRow("minus negates the signed pattern") << QByteArray("-$FFFFFFFF") << 1;
    // The pattern is -2147483648, whose opposite is one past the largest value, so the same number
    // comes back.
    QTest::newRow("negating the smallest wraps")
            << QByteArray("-$80000000") << int(-2147483647 - 1);
    QTest::newRow("minus before dollar") << QByteArray("-$10") << -16;
    QTest::newRow("plus before 0x") << QByteArray("+0x10") << 16;
    QTest::newRow("minus before x") << QByteArray("-x10") << -16;
    QTest::newRow("spaces, sign and prefix") << QByteArray("   -0X7fffffff") << -2147483647;
}

void TestStrToInt::acceptedText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(StrToInt(viewOf(text)), expected);
}

void TestStrToInt::rejectedText_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("only spaces") << QByteArray("   ");
    QTest::newRow("lone minus") << QByteArray("-");
    QTest::newRow("lone plus") << QByteArray("+");
    QTest::newRow("lone dollar") << QByteArray("$");
    QTest::newRow("lone 0x") << QByteArray("0x");
    QTest::newRow("lone 0X") << QByteArray("0X");
    QTest::newRow("lone x") << QByteArray("x");
    QTest::newRow("sign and prefix, no digits") << QByteArray(" -$");
    // Spaces are skipped at the start alone; the rows from here on have one after the number,
    // behind the sign or prefix, or among the digits.
    QTest::newRow("trailing space") << QByteArray("7 ");
    QTest::newRow("space between sign and digits") << QByteArray("- 3");
    QTest::newRow("space between prefix and digits") << QByteArray("$ 5");
    QTest::newRow("space inside the digits") << QByteArray("1 2");
    // A tab does not count as a space to skip.
    QTest::newRow("tab before digits") << QByteArray("\t7");
    QTest::newRow("double minus") << QByteArray("--3");
    QTest::newRow("plus then minus") << QByteArray("+-3");
    QTest::newRow("sign after prefix") << QByteArray("$-5");
    QTest::newRow("thousands separator") << QByteArray("1,000");
    QTest::newRow("decimal point") << QByteArray("3.0");
    QTest::newRow("exponent") << QByteArray("1e3");
    QTest::newRow("hex digit in decimal") << QByteArray("12a");
    QTest::newRow("non-hex letter after 0x") << QByteArray("0xG");
    QTest::newRow("lower-case letter past f") << QByteArray("$1g");
    // In ASCII, '/' comes just before '0' and ':' in the next row just after '9', so a digit range
    // one too wide would let them in.
    QTest::newRow("characters just outside 0-9") << QByteArray("1/2");
    QTest::newRow("colon after nine") << QByteArray("9:");
    // The prefix is a single 0 with its x. After two zeros the text is decimal, where x is no
    // digit.
    QTest::newRow("zeros before 0x") << QByteArray("00x1F");
    QTest::newRow("prefix twice") << QByteArray("0x0x1");
    QTest::newRow("dollar twice") << QByteArray("$$1");
    // Digits in Unicode, but not the ASCII characters 0 to 9.
    QTest::newRow("arabic-indic digits") << QByteArray("\u0661\u0662");
    QTest::newRow("fullwidth digits") << QByteArray("\uFF11\uFF12");
    QTest::newRow("accented letter after digits") << QByteArray("12\u00E9");
    // The bounds depend on the sign: 2147483648 is refused here but accepted after a minus.
    QTest::newRow("one past the largest") << QByteArray("2147483648");
    QTest::newRow("one past the smallest") << QByteArray("-2147483649");
    QTest::newRow("far too many decimal digits") << QByteArray("99999999999999999999999999");
    // Keeping just the low 32 bits would read this as 0, so the ninth significant digit has to be
    // noticed.
    QTest::newRow("value needs 33 bits") << QByteArray("$100000000");
    QTest::newRow("nine significant hex digits") << QByteArray("$123456789");
    QTest::newRow("negated value needs 33 bits") << QByteArray("-$100000000");
}

void TestStrToInt::rejectedText()
{
    QFETCH(QByteArray, text);
    try {
        const std::int32_t value = StrToInt(viewOf(text));
        // Reached when StrToInt threw nothing; the value it read goes into the report.
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(value)));
    } catch (const PinelumeError &error) {
        QCOMPARE(error.kind(), PinelumeError::Kind::NotANumber);
        // The text itself is at fault and no system call, so there is no errno.
        QCOMPARE(error.systemError(), 0);
        QCOMPARE(QByteArray(error.what()), messageFor(text));
    }
}

void TestStrToInt::emptyTextQuotesNothing()
{
    try {
        StrToInt("");
        QFAIL("empty text was accepted");
    } catch (const PinelumeError &error) {
        // Spelled out in bytes instead of taken from messageFor, so the wording is also checked
        // without that helper.
        QCOMPARE(QByteArray(error.what()),
                 QByteArray("'' n'est pas une valeur enti\xC3\xA8re correcte"));
    }
}

void TestStrToInt::decimalRoundTripMatchesTheStandardLibrary()
{
    for (const std::int32_t value : sampleValues()) {
        const std::string text = std::to_string(value);
        std::int32_t standard = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), standard);
        // The standard reading counts only if it used the whole text; otherwise it would vouch for
        // a part of the number.
        QVERIFY(error == std::errc() && end == text.data() + text.size());
        const std::int32_t converted = StrToInt(text);
        if (converted != standard || converted != value)
            QFAIL(qPrintable(QStringLiteral("%1 read as %2")
                                     .arg(QString::fromStdString(text))
                                     .arg(converted)));
    }
}

void TestStrToInt::hexRoundTripReadsTheSignedBitPattern()
{
    bool lowerCase = false;
    for (const std::int32_t value : sampleValues()) {
        const std::string digits = hexDigitsOf(value, lowerCase);
        // Alternates between upper-case and lower-case digits from one value to the next.
        lowerCase = !lowerCase;
        // Unsigned subtraction wraps where negating the smallest int would overflow: 0x80000000
        // stays 0x80000000, and 1 becomes 0xFFFFFFFF, which is -1.
        const std::int32_t negated = std::int32_t(0u - std::uint32_t(value));
        // The texts hold all eight digits, so a negative value is written by its pattern and not
        // by a sign: -1 becomes $FFFFFFFF, and -$FFFFFFFF has to read as 1.
        const std::pair<std::string, std::int32_t> cases[] = {
            { "$" + digits, value },
            { "0x" + digits, value },
            { "-$" + digits, negated },
        };
        for (const auto &[text, expected] : cases) {
            const std::int32_t converted = StrToInt(text);
            if (converted != expected)
                QFAIL(qPrintable(QStringLiteral("%1 read as %2, expected %3")
                                         .arg(QString::fromStdString(text))
                                         .arg(converted)
                                         .arg(expected)));
        }
    }
}

QTEST_GUILESS_MAIN(TestStrToInt)
#include "tst_strtoint.moc"

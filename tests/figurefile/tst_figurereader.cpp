/*
 * Runs the figure reader over text in memory, over files and special entries made in a temporary
 * folder, and over bytes the writer has just produced. A failed read throws PinelumeError;
 * readError folds a throw or a success into one string, and describe turns figures into text, so
 * that tables can compare both and print the difference. In the last test, seeded random figures
 * go to disk through SaveFigureFile or FigureLine, come back through ReadFigureFile and are
 * written again, and both figures and bytes have to match. The tests share no state and can run in
 * any order.
 */
#include "figurefile/figurefile.h"
#include "figurefile/figureline.h"
#include "figurefile/figurename.h"
#include "figurefile/figurereader.h"
#include "figurefile/filepath.h"
#include "tests/support/filetree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

// Reading figure lines back: from any text, from real files, and whatever the writer wrote.
class TestFigureReader : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryFigureLine_data();
    void readsEveryFigureLine();
    void refusesWithAMessage_data();
    void refusesWithAMessage();
    void fileErrorsNameTheFile_data();
    void fileErrorsNameTheFile();
    void readsUpToSixteenMebibytes();
    void whatTheWriterWroteReadsBackEqual();
};

namespace {

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// The numbers as the line holds them, then the name: enough to tell any two figures apart.
QByteArray describe(const NamedFigure &named)
{
    const FigureState &f = named.figure;
    QByteArray text = QByteArray::number(f.FrameCount);
    for (const std::int32_t slot : f.BlinkOrder)
        text += ',' + QByteArray::number(slot);
    // The name comes last, so commas or slashes in it cannot be taken for numbers. An empty name
    // leaves the text ending in "//".
    text += ',' + QByteArray::number(f.DelayMs) + " //";
    return text + QByteArray::fromStdString(named.name);
}

// Keeps one entry per figure, so a failed comparison can point at the index of the first figure
// that differs.
QList<QByteArray> describe(const std::vector<NamedFigure> &figures)
{
    QList<QByteArray> described;
    for (const NamedFigure &named : figures)
        described << describe(named);
    return described;
}

std::vector<NamedFigure> readText(const QByteArray &text)
{
    // The length is passed along, so a zero byte would not cut the text short. "t.txt" is no real
    // file, just the name that the expected messages begin with.
    return ReadFigureText(std::string_view(text.constData(), std::size_t(text.size())), "t.txt");
}

// The message a read throws, or "<read N figures>" when it succeeds.
QString readError(const std::function<std::vector<NamedFigure>()> &read)
{
    // Catches PinelumeError alone; another exception leaves this function and fails the test. A
    // row that expects a refusal but is read shows up as, say, "<read 1 figures>" against the
    // message.
    try {
        return QStringLiteral("<read %1 figures>").arg(read().size());
    } catch (const PinelumeError &error) {
        return QString::fromUtf8(error.what());
    }
}

const QByteArray Red = "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n";

} // namespace

void TestFigureReader::readsEveryFigureLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("figures");

    QTest::newRow("our own line") << Red << QList<QByteArray> { "3,5,7,8,8,8,8,8,8,200 //Red" };
    QTest::newRow("LF line end") << QByteArray("SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\n")
                                 << QList<QByteArray> { "3,5,7,8,8,8,8,8,8,200 //Red" };
    QTest::newRow("no line end at all") << QByteArray("SomeOne (3,5,7,8,8,8,8,8,8,200); //Red")
                                        << QList<QByteArray> { "3,5,7,8,8,8,8,8,8,200 //Red" };
    // A line without a comment and one with an empty comment give the same result, an empty name.
    QTest::newRow("no comment: no name") << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10);\r\n")
                                         << QList<QByteArray> { "1,2,3,4,5,6,7,8,9,10 //" };
    QTest::newRow("empty comment: empty name") << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10);//\n")
                                               << QList<QByteArray> { "1,2,3,4,5,6,7,8,9,10 //" };
    // Blanks are dropped between the parts but not after the slashes: the name keeps its leading
    // space and its trailing space and tab, and loses just the CR LF.
    QTest::newRow("spaces and tabs between every part, the name keeps its own")
            << QByteArray(" \t SomeOne \t( 1 ,\t2 , 3,4 ,5,6,7,8,9 , 10\t) \t; \t// a name \t\r\n")
            << QList<QByteArray> { "1,2,3,4,5,6,7,8,9,10 // a name \t" };
    QTest::newRow("no spaces at all") << QByteArray("SomeOne(1,2,3,4,5,6,7,8,9,10);//x")
                                      << QList<QByteArray> { "1,2,3,4,5,6,7,8,9,10 //x" };
    // Numbers are read in base ten whatever zeros lead them: -08 is -8, where C would take the
    // leading zero as octal and reject the 8.
    QTest::newRow("signs and leading zeros")
            << QByteArray("SomeOne (+5,-0,007,-08,+0,1,-1,2,-2,+000300);     //s\r\n")
            << QList<QByteArray> { "5,0,7,-8,0,1,-1,2,-2,300 //s" };
    QTest::newRow("32-bit extremes")
            << QByteArray("SomeOne (-2147483648,2147483647,-2147483648,2147483647,-2147483648,"
                          "2147483647,-2147483648,2147483647,-2147483648,2147483647);     //x\r\n")
            << QList<QByteArray> { "-2147483648,2147483647,-2147483648,2147483647,-2147483648,"
                                   "2147483647,-2147483648,2147483647,-2147483648,2147483647 //x" };
    // The second call on this line belongs to the first one's name, so one figure comes back, not
    // two.
    QTest::newRow("the name is the rest of the line, slashes, semicolons and all")
            << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10);     //a // b; "
                          "SomeOne (1,2,3,4,5,6,7,8,9,10);\n")
            << QList<QByteArray> {
                   "1,2,3,4,5,6,7,8,9,10 //a // b; SomeOne (1,2,3,4,5,6,7,8,9,10);"
               };
    QTest::newRow("UTF-8 name") << QByteArray(
            "SomeOne (3,0,1,2,3,4,5,6,7,250);     //\xc3\x89toile \xf0\x9f\x8c\x9f\r\n")
                                << QList<QByteArray> {
                                       "3,0,1,2,3,4,5,6,7,250 //\xc3\x89toile \xf0\x9f\x8c\x9f"
                                   };
    // The text ends in CR CR LF. One CR goes with the LF and the other stays in the name, which is
    // what lets a name ending in CR survive being written and read back.
    QTest::newRow("a CR inside the name stays, one before the LF goes")
            << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10);     //a\rb\r\r\n")
            << QList<QByteArray> { "1,2,3,4,5,6,7,8,9,10 //a\rb\r" };
    // Without an LF after it the last CR still counts as line end, so the name is "Red" and not
    // "Red" plus CR.
    QTest::newRow("a CR that ends the text is the rest of a line end")
            << QByteArray("SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r")
            << QList<QByteArray> { "3,5,7,8,8,8,8,8,8,200 //Red" };
    QTest::newRow("byte order mark before the first line")
            << QByteArray("\xef\xbb\xbf"
                          "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n")
            << QList<QByteArray> { "3,5,7,8,8,8,8,8,8,200 //Red" };
    QTest::newRow("several figures in file order, mixed line ends")
            << QByteArray("SomeOne (1,0,0,0,0,0,0,0,0,1);     //one\r\n"
                          "SomeOne (2,0,0,0,0,0,0,0,0,2);     //two\n"
                          "\n"
                          "SomeOne (3,0,0,0,0,0,0,0,0,3);     //three")
            << QList<QByteArray> { "1,0,0,0,0,0,0,0,0,1 //one", "2,0,0,0,0,0,0,0,0,2 //two",
                                   "3,0,0,0,0,0,0,0,0,3 //three" };
    // The declaration starts with "void" and the retired call with "//", so neither begins a
    // figure line; the two calls in the loop do, whether indented by spaces or tabs.
    QTest::newRow("the figures of a whole program") << QByteArray(
            "// Tree lights\r\n"
            "#include <avr/io.h>\r\n"
            "\r\n"
            "void SomeOne(int frames, int s0, int s1, int s2, int s3, int s4, int s5,\r\n"
            "             int s6, int s7, int delay);\r\n"
            "\r\n"
            "int main(void)\r\n"
            "{\r\n"
            "    for (;;) {\r\n"
            "        SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n"
            "\t\tSomeOne (2,0,1,2,3,4,5,6,7,100);     //Star\r\n"
            "        // SomeOne (1,1,1,1,1,1,1,1,1,1);     //retired\r\n"
            "    }\r\n"
            "}\r\n")
                                                    << QList<QByteArray> {
                                                           "3,5,7,8,8,8,8,8,8,200 //Red",
                                                           "2,0,1,2,3,4,5,6,7,100 //Star"
                                                       };
    // One good line is enough for the near misses around it to be passed over in silence; without
    // it, the first of them would be named in an error, as the refusal table shows. The oversized
    // number does no harm because its line has two numbers, not ten, and the Latin-1 byte does
    // none because it is outside a figure's name.
    QTest::newRow("lines that are no figure lines are passed over")
            << QByteArray("SomeOneMore (1,2,3,4,5,6,7,8,9,10);\n"
                          "xSomeOne (1,2,3,4,5,6,7,8,9,10);\n"
                          "SomeOne (1,2,3,4,5,6,7,8,9);\n"
                          "SomeOne (1,2,3,4,5,6,7,8,9,10,11);\n"
                          "SomeOne ($10,2,3,4,5,6,7,8,9,10);\n"
                          "SomeOne (- 5,2,3,4,5,6,7,8,9,10);\n"
                          "SomeOne (1.5,2,3,4,5,6,7,8,9,10);\n"
                          "SomeOne (1,2,3,4,5,6,7,8,9,10)\n"
                          "SomeOne (1,2,3,4,5,6,7,8,9,10); delay(5);\n"
                          "SomeOne (99999999999,1);\n"
                          "// comment in Latin-1: No\xebl\n"
                          "SomeOne (4,0,0,0,0,0,0,0,0,4);     //kept\n")
            << QList<QByteArray> { "4,0,0,0,0,0,0,0,0,4 //kept" };
}

void TestFigureReader::readsEveryFigureLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, figures);

    QCOMPARE(describe(readText(text)), figures);
}

void TestFigureReader::refusesWithAMessage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    const QByteArray ok = "SomeOne (1,2,3,4,5,6,7,8,9,10);     //ok\r\n";
    // Each arg() call fills the lowest place marker still left, so the line number has to be given
    // before the quoted number.
    const QString tooBig = "t.txt, line %1: the number %2 does not fit in 32 bits";
    QTest::newRow("one past the largest number")
            << QByteArray("SomeOne (2147483648,0,0,0,0,0,0,0,0,0);")
            << tooBig.arg(1).arg("2147483648");
    QTest::newRow("one below the smallest, as the delay")
            << QByteArray("SomeOne (0,0,0,0,0,0,0,0,0,-2147483649);")
            << tooBig.arg(1).arg("-2147483649");
    // The message quotes the characters of the line rather than a parsed value, so the sign and
    // the zeros have to survive.
    QTest::newRow("quoted as written, sign and zeros")
            << QByteArray("SomeOne (0,+0002147483648,0,0,0,0,0,0,0,0);")
            << tooBig.arg(1).arg("+0002147483648");
    // The number has 40 digits; the message keeps the first 20 and adds an ellipsis.
    QTest::newRow("a very long number is cut short")
            << QByteArray("SomeOne (0,0,0,0,0,0,0,0,1234567890123456789012345678901234567890,0);")
            << tooBig.arg(1).arg("12345678901234567890\u2026");
    QTest::newRow("after good lines, the first bad line fails the whole read")
            << ok + "\r\n" + "SomeOne (0,0,0,0,0,99999999999,0,0,0,0);\r\n"
                       + "SomeOne (0,0,0,0,0,0,0,0,0,99999999999);\r\n"
            << tooBig.arg(3).arg("99999999999");

    // In an otherwise complete figure line a badly encoded name fails the whole read, even after a
    // good line, instead of being passed over like a near miss.
    const QString badName = "t.txt, line %1: the name is not valid UTF-8";
    QTest::newRow("Latin-1 name") << ok + "SomeOne (1,2,3,4,5,6,7,8,9,10);     //No\xebl\r\n"
                                  << badName.arg(2);
    QTest::newRow("stray continuation byte")
            << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10); //\x80") << badName.arg(1);
    // C0 AF is a two-byte spelling of "/", 0x2F, which UTF-8 allows in its one-byte form alone.
    QTest::newRow("overlong slash")
            << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10); //\xc0\xaf") << badName.arg(1);
    // ED A0 80 would decode to U+D800, half of a UTF-16 pair and not a character.
    QTest::newRow("surrogate") << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10); //\xed\xa0\x80")
                               << badName.arg(1);
    // F4 90 80 80 would decode to U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF")
            << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10); //\xf4\x90\x80\x80") << badName.arg(1);
    // E2 announces three bytes and the line ends after two; the line end must not be taken for the
    // third.
    QTest::newRow("sequence cut by the line end")
            << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10); //\xe2\x82\r\n") << badName.arg(1);

    const QString none = "t.txt holds no figure line";
    QTest::newRow("empty text") << QByteArray() << none;
    QTest::newRow("a program without figures")
            << QByteArray("int main(void)\n{\n    return 0;\n}\n") << none;
    QTest::newRow("commented out") << QByteArray("// SomeOne (1,2,3,4,5,6,7,8,9,10);\n") << none;
    // Used when the text holds no figure but some line begins like one: the message then says
    // where and why. Lines that do not begin that way, such as the commented-out call above, get
    // the plain message.
    const QString near = "t.txt holds no figure line (line %1 starts like one but %2)";
    QTest::newRow("nine numbers") << QByteArray("\nSomeOne (1,2,3,4,5,6,7,8,9);\n")
                                  << near.arg(2).arg("has 9 numbers, not 10");
    QTest::newRow("eleven numbers") << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10,11);")
                                    << near.arg(1).arg("has 11 numbers, not 10");
    // Empty parentheses count as zero numbers, not as one missing number, unlike an empty place
    // beside a comma.
    QTest::newRow("no numbers") << QByteArray("SomeOne ();")
                                << near.arg(1).arg("has 0 numbers, not 10");
    // The count is judged before the size: with three numbers the line is no figure line, so the
    // large one raises no 32-bit error.
    QTest::newRow("too few numbers, one of them too large")
            << QByteArray("SomeOne (99999999999,1,2);") << near.arg(1).arg("has 3 numbers, not 10");
    QTest::newRow("a name in place of a number")
            << QByteArray("SomeOne (frames,2,3,4,5,6,7,8,9,10);")
            << near.arg(1).arg("'frames' is not a whole number");
    QTest::newRow("hexadecimal") << QByteArray("SomeOne (1,2,$1A,4,5,6,7,8,9,10);")
                                 << near.arg(1).arg("'$1A' is not a whole number");
    QTest::newRow("space after the sign") << QByteArray("SomeOne (1,2,3,4,- 5,6,7,8,9,10);")
                                          << near.arg(1).arg("'- 5' is not a whole number");
    QTest::newRow("empty place between commas") << QByteArray("SomeOne (1,2,,4,5,6,7,8,9,10);")
                                                << near.arg(1).arg("a number is missing");
    // Ten numbers are there, but the comma opens an eleventh place with nothing in it, and that is
    // reported rather than a wrong count.
    QTest::newRow("trailing comma") << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10,);")
                                    << near.arg(1).arg("a number is missing");
    QTest::newRow("unclosed") << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10")
                              << near.arg(1).arg("has no ')' after its numbers");
    QTest::newRow("no semicolon") << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10) //x")
                                  << near.arg(1).arg("has no ';' after ')'");
    QTest::newRow("more code after the semicolon")
            << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10); delay(5);")
            << near.arg(1).arg("goes on after ';' with more than a // comment");
    QTest::newRow("the first near miss is named") << QByteArray("x\nSomeOne (1);\nSomeOne (1,2);\n")
                                                  << near.arg(2).arg("has 1 number, not 10");
}

void TestFigureReader::refusesWithAMessage()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);

    QCOMPARE(readError([&] { return readText(text); }), message);
}

namespace {

// What fileErrorsNameTheFile creates under the name Red.txt before it reads; with Nothing the name
// stays free.
enum class Entry { Nothing, Folder, File, LinkLoop, Fifo };

} // namespace

// Stands after the unnamed namespace has closed, because the macro needs global scope; it lets
// Entry be a column type.
Q_DECLARE_METATYPE(Entry)

void TestFigureReader::fileErrorsNameTheFile_data()
{
    QTest::addColumn<Entry>("entry"); // what the test folder holds as "Red.txt"
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("path"); // what is read; "%DIR%" stands for the test folder
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << Entry::Nothing << QByteArray() << "%DIR%/Red.txt"
                             << "Cannot read %DIR%/Red.txt: No such file or directory";
    QTest::newRow("a folder") << Entry::Folder << QByteArray() << "%DIR%/Red.txt"
                              << "Cannot read %DIR%/Red.txt: Is a directory";
    // Red.txt is a good figure file here, but it is used as if it were a folder, so the error has
    // to name the longer path.
    QTest::newRow("a path through a file") << Entry::File << Red << "%DIR%/Red.txt/x"
                                           << "Cannot read %DIR%/Red.txt/x: Not a directory";
    QTest::newRow("links in a circle")
            << Entry::LinkLoop << QByteArray() << "%DIR%/Red.txt"
            << "Cannot read %DIR%/Red.txt: Too many levels of symbolic links";
    // 300 bytes is more than the 255 that common Linux file systems allow for one name.
    const QString longName = QString(300, 'a');
    QTest::newRow("name too long") << Entry::Nothing << QByteArray() << "%DIR%/" + longName
                                   << "Cannot read %DIR%/" + longName + ": File name too long";
    // An ordinary open of a pipe for reading waits until someone opens it for writing, so a reader
    // that waited would hang the test. The expected result is the one for an empty file.
    QTest::newRow("a pipe nobody writes to") << Entry::Fifo << QByteArray() << "%DIR%/Red.txt"
                                             << "%DIR%/Red.txt holds no figure line";
    QTest::newRow("no figure line, named by its path")
            << Entry::File << QByteArray("int main(void) { return 0; }\n") << "%DIR%/Red.txt"
            << "%DIR%/Red.txt holds no figure line";
    // 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0 and pass unnoticed.
    QTest::newRow("a bad line, named by path and line")
            << Entry::File << Red + "SomeOne (1,2,3,4,5,6,7,8,9,4294967296);\r\n"
            << "%DIR%/Red.txt"
            << "%DIR%/Red.txt, line 2: the number 4294967296 does not fit in 32 bits";
    // The device reports no useful size and never ends, so the limit has to hold for the bytes
    // actually read, not just for the size the system states.
    QTest::newRow("a device without end")
            << Entry::Nothing << QByteArray() << "/dev/zero"
            << "/dev/zero is larger than 16 MiB, too large for a figure file";
}

void TestFigureReader::fileErrorsNameTheFile()
{
    QFETCH(Entry, entry);
    QFETCH(QByteArray, contents);
    QFETCH(QString, path);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString created = dir.filePath("Red.txt");
    // The rows are built before this folder exists, so its path goes into both the path to read
    // and the expected message here.
    path.replace("%DIR%", dir.path());
    message.replace("%DIR%", dir.path());
    switch (entry) {
    case Entry::Nothing:
        break;
    case Entry::Folder:
        QVERIFY(QDir().mkdir(created));
        break;
    case Entry::File:
        QVERIFY(writeBytes(created, contents));
        break;
    case Entry::LinkLoop:
        // Red.txt points to "other" and "other" back to Red.txt. The first link dangles until the
        // second is made, which a symbolic link may do.
        QVERIFY(QFile::link(dir.filePath("other"), created));
        QVERIFY(QFile::link(created, dir.filePath("other")));
        break;
    case Entry::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(created).constData(), 0600), 0);
        break;
    }

    // Taken after the entry is made and just before the read: a descriptor left open would occupy
    // this number, and the later call would return a higher one.
    const int freeBefore = lowestFreeDescriptor();
    QCOMPARE(readError([&] { return ReadFigureFile(QFile::encodeName(path).toStdString()); }),
             message);
    QCOMPARE(lowestFreeDescriptor(), freeBefore); // every way out closes the file
}

// The limit is on the bytes of the file: a file of exactly the limit with its figure at the
// very end is read, one byte more is refused before anything is read.
void TestFigureReader::readsUpToSixteenMebibytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("big.txt");
    // The line feed ends the run of zero bytes before it, so that the figure starts a line of its
    // own.
    const QByteArray lastLine = "\n" + Red;
    // Makes a file of exactly the given size: resize fills it with zero bytes, then the 45 bytes
    // of lastLine overwrite its end. The file closes when the lambda returns, so the data is
    // written out before the reader opens it. False means that some step failed.
    const auto sizedFile = [&](qint64 size) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size)
               && file.seek(size - lastLine.size()) && file.write(lastLine) == lastLine.size();
    };

    QVERIFY(sizedFile(qint64(MaxFigureFileBytes)));
    QCOMPARE(readError([&] { return ReadFigureFile(path.toStdString()); }),
             QString("<read 1 figures>"));

    // The good figure is still at the end, so nothing but the one extra byte can cause the
    // refusal.
    QVERIFY(sizedFile(qint64(MaxFigureFileBytes) + 1));
    QCOMPARE(readError([&] { return ReadFigureFile(path.toStdString()); }),
             path + " is larger than 16 MiB, too large for a figure file");
}

namespace {

// Source of random figures and names. All draws come from one generator, so a figure depends on
// the seed and on every draw before it: adding, removing or reordering a draw changes all that
// follow.
class RandomFigures
{
public:
    explicit RandomFigures(std::uint32_t seed)
        : m_random(seed)
    {
    }

    // Every bit pattern can come up; the ends of the range, zero and short numbers often do.
    std::int32_t number()
    {
        // Both ends of the range with their neighbours, the values around zero, and 8, which a
        // reset figure holds in every place.
        static constexpr std::int32_t Special[] = { Min, Min + 1, -1, 0, 1, 8, Max - 1, Max };
        switch (pick(4)) {
        case 0:
            return std::int32_t(m_random());
        case 1:
            return Special[pick(std::size(Special))];
        case 2:
            // Gives -20 to 20: pick(41) returns 0 to 40.
            return std::int32_t(pick(41)) - 20;
        default: { // a random count of digits
            // Ten digits can reach 9999999999, beyond 32 bits, so the value is built in 64 bits
            // and clamped: that one becomes 2147483647, or the minimum when negated. Leading
            // digits may be zero, so 0, 0, 7 gives 7.
            const std::uint32_t digits = 1 + pick(10);
            std::uint64_t value = 0;
            for (std::uint32_t i = 0; i < digits; ++i)
                value = value * 10 + pick(10);
            const std::int64_t signedValue = pick(2) ? -std::int64_t(value) : std::int64_t(value);
            return std::int32_t(std::clamp<std::int64_t>(signedValue, Min, Max));
        }
        }
    }

    // UTF-8 of every length and the empty name; with `forFileName`, one Save accepts and a file
    // can be named by.
    std::string name(bool forFileName)
    {
        using namespace std::string_view_literals;
        // Holds pieces that look like parts of a figure line, and the first and last characters of
        // the UTF-8 lengths, such as U+0080 and U+07FF for two bytes. The sv suffix keeps the zero
        // byte, which a plain C string would lose. No piece may contain a line feed: it would end
        // the line, and the name could not be read back.
        static constexpr std::string_view Pieces[] = {
            "a"sv,
            "Z"sv,
            "7"sv,
            " "sv,
            "\t"sv,
            "-"sv,
            "."sv,
            ";"sv,
            ")"sv,
            "("sv,
            ","sv,
            "//"sv,
            "/"sv,
            "\r"sv,
            "\0"sv,
            "SomeOne"sv,
            "SomeOne (1,2,3,4,5,6,7,8,9,10);"sv,
            "\xc2\x80"sv,
            "\xc3\xa9"sv,
            "\xdf\xbf"sv,
            "\xe0\xa0\x80"sv,
            "\xe2\x82\xac"sv,
            "\xe4\xb8\xad"sv,
            "\xef\xbb\xbf"sv,
            "\xef\xbf\xbf"sv,
            "\xf0\x90\x80\x80"sv,
            "\xf0\x9f\x8c\x9f"sv,
            "\xf4\x8f\xbf\xbf"sv,
        };
        std::string name;
        // One draw in three asks for no pieces at all; the others ask for 0 to 11.
        const std::uint32_t count = pick(3) == 0 ? 0 : pick(12);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string_view piece = Pieces[pick(std::size(Pieces))];
            // A slash would point into a folder that does not exist, and Save must accept the
            // name. Each piece is judged alone, which is enough as long as no two pieces join into
            // something that is refused.
            if (forFileName && (piece.find('/') != piece.npos || !isValidFigureName(piece)))
                piece = "_";
            // Reachable: eleven copies of the 31-byte call make 341 bytes. Stopping before a
            // piece, rather than cutting it, keeps its UTF-8 whole.
            if (forFileName && name.size() + piece.size() > MaxFileNameBytes - 4) // room for ".txt"
                break;
            name += piece;
        }
        return name;
    }

    NamedFigure figure(bool forFileName)
    {
        NamedFigure named;
        named.figure.FrameCount = number();
        for (std::int32_t &slot : named.figure.BlinkOrder)
            slot = number();
        named.figure.DelayMs = number();
        named.name = name(forFileName);
        return named;
    }

    // Returns 0 to count - 1, each equally likely. The count must be at least 1, since 0 - 1 would
    // wrap to a huge upper bound.
    std::uint32_t pick(std::size_t count)
    {
        return std::uniform_int_distribution<std::uint32_t>(0, std::uint32_t(count - 1))(m_random);
    }

private:
    std::mt19937 m_random;
};

QByteArray fileBytes(const std::string &path)
{
    return readBytes(QString::fromStdString(path));
}

} // namespace

// Figures saved as the user saves them, and files holding many figures, read back equal; written
// again from what was read, every file keeps its bytes. Saves sync the disk, so most figures go
// into the files of many.
void TestFigureReader::whatTheWriterWroteReadsBackEqual()
{
    // Fixed, so that a run can be repeated; the failure texts give it together with the index of
    // the figure or file.
    constexpr std::uint32_t Seed = 20261215;
    constexpr int SavedFigures = 300;
    constexpr int ManyFigureFiles = 400;
    RandomFigures random(Seed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";

    // Names can repeat, the empty one above all, and a later save then replaces the earlier file.
    // That does no harm because each file is checked before the next figure is drawn.
    for (int i = 0; i < SavedFigures; ++i) {
        // "Save" names the file after the figure, path and all, and writes that into the line.
        NamedFigure saved = random.figure(true);
        saved.name = folder + saved.name;
        SaveFigureFile(saved.figure, saved.name);
        const std::string path = saved.name + ".txt";
        // Kept from the first save, to compare with the file after the second one.
        const QByteArray before = fileBytes(path);

        const std::vector<NamedFigure> read = ReadFigureFile(path);
        // Percent encoding keeps the bytes readable in a test log; the punctuation of a figure
        // line is exempted so that the line stays recognisable.
        const QByteArray context = "seed " + QByteArray::number(Seed) + ", figure "
                                   + QByteArray::number(i) + ": "
                                   + before.toPercentEncoding(" ,;()/");
        // Has to come before front(), which is undefined on an empty vector; a failed QVERIFY2
        // returns from the test.
        QVERIFY2(read.size() == 1, context);
        QVERIFY2(read.front() == saved, context + " read as " + describe(read.front()));

        // The name read back contains the whole path, so this save goes over the same file.
        SaveFigureFile(read.front().figure, read.front().name);
        QVERIFY2(fileBytes(path) == before, context);
    }

    for (int i = 0; i < ManyFigureFiles; ++i) {
        // 2 to 20 figures for each file, since pick(19) returns 0 to 18.
        std::vector<NamedFigure> written(2 + random.pick(19));
        std::string contents;
        for (NamedFigure &named : written) {
            // These names may hold slashes, tabs, CRs and zero bytes, which no file could be named
            // by or Save would refuse. The lines are therefore joined here with FigureLine and
            // written directly.
            named = random.figure(false);
            contents += FigureLine(named.figure, named.name);
        }
        const std::string path = folder + "many" + std::to_string(i) + ".txt";
        QVERIFY(writeBytes(QString::fromStdString(path), QByteArray::fromStdString(contents)));

        const std::vector<NamedFigure> read = ReadFigureFile(path);
        const QByteArray context = "seed " + QByteArray::number(Seed) + ", file "
                                   + QByteArray::number(i);
        // Compared as text first, because a mismatch then prints the figures; the comparison after
        // it uses the figures' own equality.
        QCOMPARE(describe(read), describe(written));
        QVERIFY2(read == written, context);

        // Equal figures could still hide a change of form, so the lines are built again from what
        // was read and must give the same bytes.
        std::string again;
        for (const NamedFigure &named : read)
            again += FigureLine(named.figure, named.name);
        QVERIFY2(again == contents, context);
    }
}

QTEST_GUILESS_MAIN(TestFigureReader)
#include "tst_figurereader.moc"

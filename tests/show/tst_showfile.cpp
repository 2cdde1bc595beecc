/*
 * Checks that figures survive the trip to a text file and back, that a reader finds them among the
 * lines of a program, and that a name which would break its line stops the write. Each test works
 * in a temporary directory of its own and compares whole files as bytes, so line ends and spacing
 * count too.
 */
#include "model/pinelumeerror.h"
#include "show/showfile.h"
#include "tests/support/namedfigures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, which the comparisons with expected text then
// report.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY returns from this helper only. The file is closed on return, so the bytes are
// there for the reader.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestShowFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheLinesSaveWrites();
    void readsEveryFigureOfAProgram();
    void aNameThatCannotStayInItsLineWritesNothing();
};

void TestShowFile::writesTheLinesSaveWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("show.txt");
    // Awkward values go through unchanged: negative and extreme counts, LEDs outside the tree, an
    // empty name, and a name that itself holds "//".
    const std::vector<NamedFigure> show {
        redFigure(),
        namedFigure(-5, { 7, 6, 5, 4, 3, 2, 1, 0 }, 0, ""),
        namedFigure(2147483647, { 8, 9, -1, 0, 8, 8, 8, 8 }, -2147483647 - 1, "Étoile // 2"),
    };
    writeShowFile(path.toStdString(), show);
    const QByteArray written = contentsOf(path);
    QCOMPARE(
            written,
            QByteArray("SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n"
                       "SomeOne (-5,7,6,5,4,3,2,1,0,0);     //\r\n"
                       "SomeOne (2147483647,8,9,-1,0,8,8,8,8,-2147483648);     //Étoile // 2\r\n"));

    // Read back and written again, byte for byte.
    const std::vector<NamedFigure> read = readShowFile(path.toStdString());
    QCOMPARE(read, show);
    writeShowFile(path.toStdString(), read);
    QCOMPARE(contentsOf(path), written);
}

void TestShowFile::readsEveryFigureOfAProgram()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tree.ino");
    writeBytes(path, "void loop() {\n"
                     "  SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\n"
                     "  // SomeOne (0,0,8,8,8,8,8,8,8,1);     //Off\n"
                     "  delay(10);\n"
                     "SomeOne (1,0,1,2,3,4,5,6,7,5);\n"
                     "}\n");
    // Indentation, bare LF ends and a missing name are accepted; the commented-out call is not a
    // figure, so two remain.
    const std::vector<NamedFigure> read = readShowFile(path.toStdString());
    QCOMPARE(read.size(), std::size_t(2));
    QCOMPARE(read[0], redFigure());
    QCOMPARE(read[1].figure.DelayMs, 5);
}

void TestShowFile::aNameThatCannotStayInItsLineWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("show.txt");
    writeBytes(path, "old");
    // A backslash ending a // comment joins the next line to it in C++, so the following figure
    // would vanish from the program.
    const std::vector<NamedFigure> show { redFigure(),
                                          namedFigure(1, { 0, 8, 8, 8, 8, 8, 8, 8 }, 1, "Star\\") };
    try {
        writeShowFile(path.toStdString(), show);
        QFAIL("a name ending in a backslash was written");
    } catch (const PinelumeError &error) {
        QCOMPARE(error.kind(), PinelumeError::Kind::Write);
        const QString text = QString::fromStdString(error.text());
        // The message counts figures from 1, so the second entry is "figure 2".
        QVERIFY2(text.startsWith("Cannot write " + path + ": figure 2 (\"Star\\\")"),
                 qPrintable(text));
    }
    // The valid first figure must not reach the file either.
    QCOMPARE(contentsOf(path), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestShowFile)
#include "tst_showfile.moc"

/*
 * Runs the pinelume executable as a child process and judges it by its exit code, its two output
 * streams and what the simulated board holds or counts afterwards. One board and one temporary
 * folder serve the whole class. The tests write the figure files they name themselves, so they
 * don't depend on one another's order. A successful run is checked by opening a second session to
 * the board and comparing checksums, and the failing runs by their exact message.
 */
#include "figurefile/figurereader.h"
#include "firmware/frame.h"
#include "simboard.h"
#include "tests/support/displaylessrun.h"
#include "tests/treelink/babblingport.h"
#include "treelink/treesession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lets the enum travel through QTest's data table, whose columns are QVariant based; addColumn and
// QFETCH for the kind column need it.
Q_DECLARE_METATYPE(BabblingPort::Kind)

// pinelume --write-tree, run as the real program without a display, against the simulated
// board.
class TestWriteTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storesEveryFigureOfTheFiles();
    void failures_data();
    void failures();
    void refusesPortsWhereSomethingElseTalks_data();
    void refusesPortsWhereSomethingElseTalks();

private:
    QString writeFile(const QString &name, const QByteArray &text);

    // Shared by the tests, so a test that counts something on it compares before and after instead
    // of expecting a total.
    std::unique_ptr<SimBoard> m_board;
    QTemporaryDir m_folder;
};

// QTest calls this once, before the first test, so the board is built and powered a single time.
void TestWriteTree::initTestCase()
{
    m_board = std::make_unique<SimBoard>();
    m_board->setPaced(true);
    m_board->powerCycle();
}

// Replaces a file of the same name, since WriteOnly truncates. The QFile closes on return, so a
// program started afterwards reads the whole text. A failure ends the whole test run through
// qFatal.
QString TestWriteTree::writeFile(const QString &name, const QByteArray &text)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestWriteTree::storesEveryFigureOfTheFiles()
{
    const QString red = writeFile("Red.txt", "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n");
    // The second figure starts with 0 and is not expected among the stored ones: the files hold
    // three figures, the board must report 2.
    const QString two = writeFile("Two.txt", "SomeOne (2,0,1,2,3,4,5,6,7,30);     //Run\r\n"
                                             "SomeOne (0,1,1,1,1,1,1,1,1,10);     //Nothing\r\n");
    const DisplaylessRun run
            = runWithoutDisplay(PINELUME_EXECUTABLE,
                                { "--write-tree", QString::fromStdString(m_board->portName()),
                                  "--pins", "9,8,7,6,5,4,3,2", "--lit-low", red, two },
                                m_folder.path(), 60000);
    QVERIFY(run.finishedNormally);
    // The error text is compared before the exit code because QCOMPARE leaves the test at its
    // first mismatch: a failed run then shows its message and not just a number.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, 0);

    std::vector<FigureState> figures;
    // The files are read in the order they had on the command line; another order would encode to
    // other bytes and so to another checksum.
    for (const QString &file : { red, two }) {
        for (const NamedFigure &named : ReadFigureFile(file.toStdString()))
            figures.push_back(named.figure);
    }
    // The same wiring as the arguments above: LED 0 on pin 9 down to LED 7 on pin 2, and false for
    // --lit-low.
    const TreeWiring wiring { { 9, 8, 7, 6, 5, 4, 3, 2 }, false };
    TreeSession session(QString::fromStdString(m_board->portName()));
    session.start(embeddedPlayer(), [](int, int, const QString &) {});
    // The run must have left its player on the board, so this session finds it there and has
    // nothing to write.
    QVERIFY(!session.wroteThePlayer());
    // The show is not read back. The checksum the board reports is compared with that of the same
    // figures encoded here.
    QCOMPARE(session.hello().showCrc, treeCrc16(encodeShow(figures, wiring)));
    QCOMPARE(session.hello().figureCount, 2);
    QCOMPARE(session.hello().wiring, wiring);
}

// PORTDIR and BOARD are placeholders that failures() replaces with the temporary folder and the
// board's port name, in the arguments and, for PORTDIR, in the message too.
void TestWriteTree::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("exitCode"); // 2 for a mistake in the arguments

    QTest::newRow("no such port") << QStringList { "--write-tree", "PORTDIR/ttyACM7", "Red.txt" }
                                  << "pinelume: There is no serial port PORTDIR/ttyACM7: is the "
                                     "board plugged in?\n"
                                  << 1;
    QTest::newRow("no figure file")
            << QStringList { "--write-tree", "BOARD" }
            << "pinelume: --write-tree needs at least one FIGURE_FILE to store\n"
            << 2;
    // The first and the last entry of the list are both 2, hence LEDs 0 and 7 in the message.
    QTest::newRow("a pin twice") << QStringList { "--write-tree", "BOARD", "--pins",
                                                  "2,3,4,5,6,7,8,2", "Red.txt" }
                                 << "pinelume: LEDs 0 and 7 are both wired to pin 2.\n"
                                 << 2;
    QTest::newRow("a list too large")
            << QStringList { "--write-tree", "BOARD", "Huge.txt" }
            << "pinelume: The 1022 figures that play take 12275 bytes on the tree, which holds "
               "12268 (at least 1021 figures of any numbers).\n"
            << 1;
}

// Nothing reaches the board: each failure is found before the port opens.
void TestWriteTree::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(int, exitCode);
    writeFile("Red.txt", "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n");
    QByteArray huge;
    // One figure more than the 1021 the message promises room for, with the largest 32-bit signed
    // value in two places. The expected 12275 bytes are 7 over the limit of 12268.
    for (int i = 0; i < 1022; ++i)
        huge += "SomeOne (2147483647,0,1,2,3,4,5,6,7,2147483647);\r\n";
    writeFile("Huge.txt", huge);
    const QString board = QString::fromStdString(m_board->portName());
    arguments.replaceInStrings("PORTDIR", m_folder.path());
    arguments.replaceInStrings("BOARD", board);
    const int resets = m_board->portResets();
    const DisplaylessRun run
            = runWithoutDisplay(PINELUME_EXECUTABLE, arguments, m_folder.path(), 30000);
    QVERIFY(run.finishedNormally);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err), QString(message).replace("PORTDIR", m_folder.path()));
    // An unchanged count shows that the run did not reset the board through its port.
    QCOMPARE(m_board->portResets(), resets);
}

void TestWriteTree::refusesPortsWhereSomethingElseTalks_data()
{
    QTest::addColumn<BabblingPort::Kind>("kind");
    QTest::newRow("a GPS receiver") << BabblingPort::Nmea;
    QTest::newRow("a flood of random bytes") << BabblingPort::Flood;
    QTest::newRow("an answer of in-sync to every byte") << BabblingPort::InSync;
}

// A port that never falls quiet once hung the program for good. Now each is refused, in one
// line, well within the 10 s a user is promised (the program needs about 4 s).
void TestWriteTree::refusesPortsWhereSomethingElseTalks()
{
    QFETCH(BabblingPort::Kind, kind);
    const QString red = writeFile("Red.txt", "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n");
    BabblingPort port(kind);
    QElapsedTimer clock;
    // Started once the file and the port are ready, so the time covers the program's own run,
    // including its start.
    clock.start();
    const DisplaylessRun run = runWithoutDisplay(
            PINELUME_EXECUTABLE, { "--write-tree", port.portName(), red }, m_folder.path(), 60000);
    const qint64 tookMs = clock.elapsed();
    QVERIFY(run.finishedNormally);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err),
             "pinelume: Something else is sending on " + port.portName()
                     + ": it answers neither as the bootloader of an Arduino Uno or Nano nor as "
                       "the tree's player (a GPS receiver, a 3D printer, or a board running "
                       "another program?)\n");
    // Logged before the limit is checked, so the time is on record for passing runs too.
    qInfo("refused after %lld ms", static_cast<long long>(tookMs));
    QVERIFY2(tookMs < 10000, qPrintable(QString::number(tookMs)));
}

// A QCoreApplication is enough here, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestWriteTree)
#include "tst_writetree.moc"

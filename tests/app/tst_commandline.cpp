#include "app/commandline.h"

#include <QProcess>
#include <QTest>

#include <vector>

// The program's arguments: which runs need no window, and the real program run without a display.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void consoleRuns_data();
    void consoleRuns();
    void runsWithoutADisplay_data();
    void runsWithoutADisplay();
    void argumentErrorsEndTheRun_data();
    void argumentErrorsEndTheRun();

private:
    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };
    static Result run(const QStringList &arguments, const QProcessEnvironment &environment);
};

TestCommandLine::Result TestCommandLine::run(const QStringList &arguments,
                                             const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PINELUME_EXECUTABLE), arguments);
    Result result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestCommandLine::consoleRuns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("console");

    QTest::newRow("no arguments: the window") << QStringList {} << false;
    QTest::newRow("a figure file") << QStringList { "Red.txt" } << false;
    QTest::newRow("--help") << QStringList { "--help" } << true;
    QTest::newRow("-h") << QStringList { "-h" } << true;
    QTest::newRow("--help-all") << QStringList { "--help-all" } << true;
    QTest::newRow("--version") << QStringList { "--version" } << true;
    QTest::newRow("--export") << QStringList { "--export", "red.gif", "Red.txt" } << true;
    QTest::newRow("--export= after a file")
            << QStringList { "Red.txt", "--export=red.gif" } << true;
    QTest::newRow("-v after a file") << QStringList { "Red.txt", "-v" } << true;
    QTest::newRow("a file named --help after --") << QStringList { "--", "--help" } << false;
    QTest::newRow("a longer option") << QStringList { "--helpful" } << false;
    QTest::newRow("an option of the window system") << QStringList { "-platform", "xcb" } << false;
}

void TestCommandLine::consoleRuns()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, console);

    std::vector<QByteArray> bytes { "pinelume" };
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<const char *> argv;
    for (const QByteArray &argument : bytes)
        argv.push_back(argument.constData());
    QCOMPARE(CommandLine::isConsoleRun(int(argv.size()), argv.data()), console);
}

void TestCommandLine::runsWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("printed"); // each must show on standard output

    const QStringList version { "pinelume " PINELUME_VERSION "\n" };
    QTest::newRow("--version") << QStringList { "--version" } << version;
    QTest::newRow("-v") << QStringList { "-v" } << version;
    const QStringList help { "Usage: ",       " [options] [FIGURE_FILE]", "-h, --help",
                             "-v, --version", "--export <OUT>",           "FIGURE_FILE ",
                             "eight" };
    QTest::newRow("--help") << QStringList { "--help" } << help;
    QTest::newRow("-h with a file") << QStringList { "Red.txt", "-h" } << help;
    QTest::newRow("--help-all") << QStringList { "--help-all" } << help;
}

// No X server, no platform named: these runs must not need one.
void TestCommandLine::runsWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, printed);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(name);
    const Result result = run(arguments, environment);

    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());
    for (const QString &text : printed)
        QVERIFY2(result.out.contains(text), qPrintable(result.out));
    if (printed.size() == 1)
        QCOMPARE(result.out, printed.front());
}

void TestCommandLine::argumentErrorsEndTheRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown option")
            << QStringList { "--frobnicate" } << "Unknown option 'frobnicate'.";
    QTest::newRow("two figure files") << QStringList { "Red.txt", "Star.txt" }
                                      << "pinelume: only one FIGURE_FILE can be opened at a time\n";
}

// Reported before any window shows.
void TestCommandLine::argumentErrorsEndTheRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const Result result = run(arguments, environment);

    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

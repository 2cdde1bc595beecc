#include "designer/mainwindow.h"
#include "designer/terminationsignal.h"
#include "display/figureplayer.h"
#include "messages/errorbox.h"
#include "messages/noticebox.h"
#include "showdocument/showdocument.h"
#include "showdocument/showedits.h"
#include "showui/showpanel.h"
#include "tests/treelink/fakebootloader.h"
#include "transport/transport.h"
#include "treelink/treelink.h"
#include "treeui/treeconnection.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QProgressDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

// The program's one window ended in every way it can end while something runs: a show playing
// on the picture, a write to the tree, an animation export off the GUI thread. Each ending is
// run as the program runs it, in the application's event loop, then the window is destroyed
// as main() destroys it; AddressSanitizer watches every order.
namespace {

enum class Activity { Playing, Writing, Exporting };
enum class Ending {
    Destroyed, // the window deleted while it runs, with no close before
    Closed, // the window's close, as its close button asks
    Quit, // QApplication::quit(), which asks the windows to close first
    Exited, // QCoreApplication::exit(), as the session's end leaves the loop
    Terminated, // SIGTERM, through the program's own handler
};

// Long figures: a play that lasts, an export of tens of thousands of frames.
constexpr const char ShowLines[] = "SomeOne (200,0,1,2,3,4,5,6,7,20);     //Long\r\n"
                                   "SomeOne (200,7,6,5,4,3,2,1,0,20);     //Back\r\n";

} // namespace

Q_DECLARE_METATYPE(Activity)
Q_DECLARE_METATYPE(Ending)

class TestShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endsSafelyWhateverRuns_data();
    void endsSafelyWhateverRuns();

private:
    // Starts the activity; true once it is under way (an export is under way inside it).
    void start(Activity activity, const std::function<void()> &underWay);

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<FakeBootloader> m_board;
};

void TestShutdown::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    ErrorBox::setPresenter([](const QString &, const QString &) {});
    NoticeBox::setPresenter([](const QString &, const QString &) {});
}

void TestShutdown::endsSafelyWhateverRuns_data()
{
    QTest::addColumn<Activity>("activity");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("unsaved"); // the show has changes that are not saved
    const std::pair<const char *, Activity> activities[] = {
        { "playing", Activity::Playing },
        { "writing", Activity::Writing },
        { "exporting", Activity::Exporting },
    };
    const std::pair<const char *, Ending> endings[] = {
        { "destroyed", Ending::Destroyed },
        { "closed", Ending::Closed },
        { "quit", Ending::Quit },
        { "exited", Ending::Exited },
        { "terminated", Ending::Terminated },
    };
    for (const auto &[doing, activity] : activities) {
        for (const auto &[how, ending] : endings) {
            // An export runs inside its action's handler: the window can only go once the
            // loop it runs in has returned, which the other endings show.
            if (activity == Activity::Exporting && ending == Ending::Destroyed)
                continue;
            QTest::addRow("%s, %s", doing, how) << activity << ending << false;
        }
    }
    // No one is asked: the changes stay unsaved, the file as it was.
    QTest::newRow("playing, terminated with unsaved changes")
            << Activity::Playing << Ending::Terminated << true;
    QTest::newRow("exporting, exited with unsaved changes")
            << Activity::Exporting << Ending::Exited << true;
}

void TestShutdown::start(Activity activity, const std::function<void()> &underWay)
{
    switch (activity) {
    case Activity::Playing:
        QTest::keyClick(m_window->panel()->list(), Qt::Key_F5);
        QTimer::singleShot(0, underWay);
        break;
    case Activity::Writing: {
        // The board stops answering in the middle of the player's pages: a write under way.
        m_board = std::make_unique<FakeBootloader>();
        m_board->commandsBeforeSilence = 30;
        m_window->findChild<TreeConnection *>()->connectTo(m_board->portName());
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, underWay] {
            if (m_board->pageWrites() > 0) {
                poll->stop();
                poll->deleteLater();
                underWay();
            }
        });
        poll->start(10);
        break;
    }
    case Activity::Exporting: {
        const QString path = m_dir.filePath("show.webp");
        QTimer::singleShot(0, this, [path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        // Once the job's dialog exists, from inside the export's own event loop.
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, underWay] {
            if (m_window->panel()->findChild<QProgressDialog *>()) {
                poll->stop();
                poll->deleteLater();
                underWay();
            }
        });
        poll->start(10);
        for (QAction *action : m_window->panel()->actions()) {
            if (action->text() == QStringLiteral("Export show &animation\u2026"))
                action->trigger();
        }
        break;
    }
    }
}

void TestShutdown::endsSafelyWhateverRuns()
{
    QFETCH(Activity, activity);
    QFETCH(Ending, ending);
    QFETCH(bool, unsaved);

    const QString show = m_dir.filePath("Long.txt");
    QFile file(show);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ShowLines);
    file.close();

    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->openShowFile(show);
    QVERIFY(!m_window->showDocument()->isModified());
    if (unsaved) {
        m_window->showDocument()->edits().remove({ 1 }, QStringLiteral("Remove"));
        QVERIFY(m_window->showDocument()->isModified());
    }
    TerminationSignal termination;
    connect(&termination, &TerminationSignal::received, m_window.get(), [this] {
        m_window->endWithoutAsking();
        QCoreApplication::exit(128 + SIGTERM);
    });

    // The row's timers go with it, whatever ended its loop.
    QObject row;
    bool closed = false;
    bool playing = false;
    const auto end = [&] {
        playing = m_window->findChild<Transport *>()->playsList()
                  && m_window->findChild<Transport *>()->isPlaying();
        switch (ending) {
        case Ending::Destroyed:
            m_window.reset();
            QCoreApplication::exit(0);
            break;
        case Ending::Closed:
            closed = m_window->close();
            // Without a window the loop would end; with one left open, it is ended here.
            QTimer::singleShot(200, &row, [] { QCoreApplication::exit(0); });
            break;
        case Ending::Quit:
            QCoreApplication::quit();
            break;
        case Ending::Exited:
            QCoreApplication::exit(0);
            break;
        case Ending::Terminated:
            ::raise(SIGTERM);
            break;
        }
    };
    QTimer::singleShot(0, &row, [&] { start(activity, end); });
    // Should nothing end the loop, the test fails rather than hangs.
    QTimer::singleShot(60000, &row, [] { QCoreApplication::exit(99); });
    const int status = QApplication::exec();

    QVERIFY2(status != 99, "the loop never ended");
    QCOMPARE(playing, activity == Activity::Playing);
    if (ending == Ending::Terminated)
        QCOMPARE(status, 128 + SIGTERM);
    // A close while an export runs waits for it: the window stays.
    if (ending == Ending::Closed)
        QCOMPARE(closed, activity != Activity::Exporting);
    if (unsaved) {
        QVERIFY(m_window->showDocument()->isModified());
        QFile saved(show);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray(ShowLines));
    }
    if (m_window) {
        // Nothing goes on playing into the destructors.
        if (ending != Ending::Closed || closed)
            QVERIFY(!m_window->findChild<FigurePlayer *>()->isPlaying());
        m_window.reset();
    }
    m_board.reset();
    QVERIFY(TreeLink::waitForClosedSessions(10000));
}

QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"

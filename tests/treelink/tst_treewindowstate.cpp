#include "display/lamplayer.h"
#include "firmware/frame.h"
#include "messages/errorbox.h"
#include "simboard.h"
#include "tests/support/formfixture.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/babblingport.h"
#include "tests/treelink/boardschedule.h"
#include "treelink/treelink.h"
#include "treelink/treesession.h"
#include "treeui/treeconnection.h"

#include <QAction>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(BabblingPort::Kind)

// What the window says of the tree, and that it says only what the board's thread reported:
// ports where something else talks, a failed reconnect, a Disconnect or a Cancel that comes
// early, and a window closed in the middle of a write.
class TestTreeWindowState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsNotConnected();
    void refusesPortsWhereSomethingElseTalks_data();
    void refusesPortsWhereSomethingElseTalks();
    void cancelEndsAConnectAtOnce_data();
    void cancelEndsAConnectAtOnce();
    void aFailedReconnectShowsAsDisconnected();
    void aDisconnectDuringAConnectEndsDisconnected();
    void aCancelBeforeTheStepStartsIsNotLost();
    void closingTheWindowDuringAWriteKeepsAWholeShow_data();
    void closingTheWindowDuringAWriteKeepsAWholeShow();

private:
    TreeConnection *tree() const { return m_window.form()->findChild<TreeConnection *>(); }
    TreeLink &link() const { return tree()->link(); }
    QString label() const { return m_window.form()->PaintBox1->treeLabel(); }
    QAction *action(const QString &text) const;
    QString boardPort() const { return QString::fromStdString(m_board->portName()); }
    // Connects the window to the simulated board and checks what it says then.
    void connectToBoard();
    // What the picture says and which actions can act, once nothing is connected.
    void checkDisconnected(const QString &lastResult);
    void setFigure(int frames, int delayMs);

    std::unique_ptr<SimBoard> m_board;
    FormFixture m_window;
};

void TestTreeWindowState::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the settings go to a test folder
    m_board = std::make_unique<SimBoard>();
    m_board->setPaced(true);
    m_board->powerCycle();
}

void TestTreeWindowState::init()
{
    QVERIFY(m_window.open());
}

// The window's sessions close on their own after it; the next test needs the board's port.
void TestTreeWindowState::cleanup()
{
    m_window.close();
    QVERIFY(TreeLink::waitForClosedSessions(10000));
}

QAction *TestTreeWindowState::action(const QString &text) const
{
    for (QAction *action : m_window.form()->pictureActions()) {
        if (action->text() == text)
            return action;
    }
    qFatal("no action %s", qPrintable(text));
}

void TestTreeWindowState::connectToBoard()
{
    QSignalSpy connected(&link(), &TreeLink::connected);
    tree()->connectTo(boardPort());
    QCOMPARE(label(), "Tree: connecting to " + boardPort() + "\u2026");
    QVERIFY(!action("Write figure to tree")->isEnabled());
    QVERIFY(!action("Connect to tree\u2026")->isEnabled());
    QVERIFY(action("Disconnect")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(connected.count() == 1 || !m_window.boxes().isEmpty(), 30000);
    QCOMPARE(m_window.boxes(), QStringList());
    QVERIFY(label().startsWith("Tree: connected to " + boardPort() + ", "));
    QVERIFY(action("Write figure to tree")->isEnabled());
    QVERIFY(action("Disconnect")->isEnabled());
    QVERIFY(action("Connect to tree\u2026")->isEnabled());
}

void TestTreeWindowState::checkDisconnected(const QString &lastResult)
{
    QVERIFY(!link().isConnected());
    QVERIFY(!link().isBusy());
    QCOMPARE(label(), lastResult.isEmpty() ? QStringLiteral("Tree: not connected")
                                           : "Tree: not connected\n" + lastResult);
    QVERIFY(!action("Write figure to tree")->isEnabled());
    QVERIFY(!action("Disconnect")->isEnabled());
    QVERIFY(action("Connect to tree\u2026")->isEnabled());
    QTRY_VERIFY(!m_window.form()->findChild<QProgressDialog *>());
}

void TestTreeWindowState::setFigure(int frames, int delayMs)
{
    DesignerView *form = m_window.form();
    form->Edit1->setText(QString::number(frames));
    form->Edit2->setText(QString::number(delayMs));
    const std::array<QLineEdit *, 8> order = blinkOrderFields(*form);
    for (int slot = 0; slot < 8; ++slot)
        order[slot]->setText(QString::number((slot * 5 + frames) % 8));
}

void TestTreeWindowState::startsNotConnected()
{
    checkDisconnected(QString());
    // Shortcuts of disabled actions do nothing, and say nothing.
    QTest::keyClick(m_window.form()->Edit1, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_window.boxes(), QStringList());
}

void TestTreeWindowState::refusesPortsWhereSomethingElseTalks_data()
{
    QTest::addColumn<BabblingPort::Kind>("kind");
    QTest::newRow("a GPS receiver") << BabblingPort::Nmea;
    QTest::newRow("a flood of random bytes") << BabblingPort::Flood;
    QTest::newRow("an answer of in-sync to every byte") << BabblingPort::InSync;
}

// Refused well within 10 s (about 5 s here), naming the port and what is wrong with it.
void TestTreeWindowState::refusesPortsWhereSomethingElseTalks()
{
    QFETCH(BabblingPort::Kind, kind);
    BabblingPort port(kind);
    QElapsedTimer clock;
    clock.start();
    tree()->connectTo(port.portName());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window.boxes().isEmpty(), 20000);
    const qint64 tookMs = clock.elapsed();
    const QString message = "Something else is sending on " + port.portName()
                            + ": it answers neither as the bootloader of an Arduino Uno or Nano "
                              "nor as the tree's player (a GPS receiver, a 3D printer, or a board "
                              "running another program?)";
    QCOMPARE(m_window.boxes(), QStringList { ErrorBox::boxText(message) });
    qInfo("refused after %lld ms", static_cast<long long>(tookMs));
    QVERIFY2(tookMs < 10000, qPrintable(QString::number(tookMs)));
    checkDisconnected("Connecting to " + port.portName() + " failed: " + message);
}

void TestTreeWindowState::cancelEndsAConnectAtOnce_data()
{
    QTest::addColumn<BabblingPort::Kind>("kind");
    QTest::addColumn<QList<int>>("moments"); // into the attempt, each before it would fail
    // Syncing at full speed, asking for the player's hello, syncing at half speed.
    QTest::newRow("a GPS receiver") << BabblingPort::Nmea << QList<int> { 400, 1500, 2600 };
    QTest::newRow("a flood of random bytes") << BabblingPort::Flood << QList<int> { 400 };
    // Asking the false bootloader for its signature.
    QTest::newRow("an answer of in-sync to every byte")
            << BabblingPort::InSync << QList<int> { 100, 400 };
}

// Cancel in the progress dialog, at moments in the middle of the attempt.
void TestTreeWindowState::cancelEndsAConnectAtOnce()
{
    QFETCH(BabblingPort::Kind, kind);
    QFETCH(QList<int>, moments);
    BabblingPort port(kind);
    QSignalSpy cancelled(&link(), &TreeLink::cancelled);
    tree()->connectTo(port.portName());
    for (const int ms : moments) {
        QTest::qWait(ms);
        QVERIFY(link().isBusy());
        auto *progress = m_window.form()->findChild<QProgressDialog *>();
        QVERIFY(progress);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        QVERIFY(cancelled.wait(5000));
        const qint64 tookMs = clock.elapsed();
        qInfo("cancelled %lld ms after the press, %d ms into the attempt",
              static_cast<long long>(tookMs), ms);
        QVERIFY2(tookMs < 500, qPrintable(QString::number(tookMs)));
        checkDisconnected("Connecting to " + port.portName() + " was cancelled.");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_window.boxes(), QStringList());
        cancelled.clear();
        tree()->connectTo(port.portName());
    }
    tree()->disconnectFromTree();
    QVERIFY(cancelled.wait(5000));
}

// Once the board on the first port was connected, a connect to a port that is not there
// closes the first session and leaves the window disconnected: Write cannot act, and Test
// sends nothing to a board it is not connected to.
void TestTreeWindowState::aFailedReconnectShowsAsDisconnected()
{
    connectToBoard();
    if (QTest::currentTestFailed())
        return;
    const QString missing = QStringLiteral("/dev/ttyPinelumeNone");
    QSignalSpy disconnected(&link(), &TreeLink::disconnected);
    tree()->connectTo(missing);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window.boxes().isEmpty(), 10000);
    const QString message = "There is no serial port " + missing + ": is the board plugged in?";
    QCOMPARE(m_window.boxes(), QStringList { ErrorBox::boxText(message) });
    QCOMPARE(disconnected.count(), 1);
    checkDisconnected("Connecting to " + missing + " failed: " + message);
    if (QTest::currentTestFailed())
        return;

    const std::size_t received = m_board->received().size();
    setFigure(1, 20);
    QTest::mouseClick(m_window.form()->Test, Qt::LeftButton);
    QTRY_VERIFY(!m_window.form()->isPlaying());
    QTest::qWait(100);
    QCOMPARE(m_board->received().size(), received);
}

// The Disconnect comes while the worker opens the port and greets the board: whatever it had
// done by then, the window ends disconnected, and the port is free for another program.
void TestTreeWindowState::aDisconnectDuringAConnectEndsDisconnected()
{
    QSignalSpy disconnected(&link(), &TreeLink::disconnected);
    tree()->connectTo(boardPort());
    QTest::qWait(100);
    QVERIFY(link().isBusy());
    tree()->disconnectFromTree();
    QTRY_VERIFY_WITH_TIMEOUT(!link().isBusy() && disconnected.count() == 1, 10000);
    QTest::qWait(100); // nothing more comes
    QCOMPARE(disconnected.count(), 1);
    checkDisconnected("Connecting to " + boardPort() + " was cancelled.");
    QCOMPARE(m_window.boxes(), QStringList());
    TreeSession other(boardPort());
}

// The Cancel reaches a connect that waits behind a Disconnect, before its session exists:
// the port is never opened. The next connect is not cancelled by it.
void TestTreeWindowState::aCancelBeforeTheStepStartsIsNotLost()
{
    connectToBoard();
    if (QTest::currentTestFailed())
        return;
    const int resets = m_board->portResets();
    QSignalSpy cancelled(&link(), &TreeLink::cancelled);
    QSignalSpy connected(&link(), &TreeLink::connected);
    link().disconnectFromTree(); // the board's thread is busy for a moment with this
    link().connectTo(boardPort());
    link().cancel();
    QVERIFY(cancelled.wait(5000));
    QTest::qWait(200);
    QCOMPARE(connected.count(), 0);
    QCOMPARE(m_board->portResets(), resets);
    QVERIFY(!link().isConnected());
    QVERIFY(!link().isBusy());

    connectToBoard();
    QCOMPARE(m_board->portResets(), resets + 1);
}

void TestTreeWindowState::closingTheWindowDuringAWriteKeepsAWholeShow_data()
{
    QTest::addColumn<int>("afterMs"); // none: in the same turn of the event loop
    QTest::newRow("before the board's thread starts it") << -1;
    QTest::newRow("as the write starts") << 0;
    QTest::newRow("while the show travels") << 15;
    QTest::newRow("while the board stores it") << 60;
    QTest::newRow("as the board confirms") << 120;
}

// The window closes at once, whatever the write is doing; the session then ends on its own,
// and the board plays either the show it had or the new one, whole, edge for edge.
void TestTreeWindowState::closingTheWindowDuringAWriteKeepsAWholeShow()
{
    QFETCH(int, afterMs);
    connectToBoard();
    if (QTest::currentTestFailed())
        return;
    const TreeWiring wiring = tree()->wiring();
    setFigure(2, 11);
    QSignalSpy stored(&link(), &TreeLink::showStored);
    tree()->writeFigure();
    QVERIFY(stored.wait(10000));
    const FigureState old = m_window.form()->figure();

    setFigure(3, 7);
    const FigureState next = m_window.form()->figure();
    tree()->writeFigure();
    if (afterMs >= 0)
        QTest::qWait(afterMs);
    QElapsedTimer clock;
    clock.start();
    m_window.close();
    const qint64 closeMs = clock.elapsed();
    qInfo("closed in %lld ms", static_cast<long long>(closeMs));
    QVERIFY2(closeMs < 1000, qPrintable(QString::number(closeMs)));
    QVERIFY(TreeLink::waitForClosedSessions(10000));

    std::vector<FigureState> plays;
    {
        TreeSession session(boardPort());
        session.start(embeddedPlayer(), [](int, int, const QString &) {});
        const std::uint16_t crc = session.hello().showCrc;
        const bool isOld = crc == treeCrc16(encodeShow({ old }, wiring));
        const bool isNew = crc == treeCrc16(encodeShow({ next }, wiring));
        qInfo("the board keeps the %s show", isNew ? "new" : "old");
        QVERIFY(isOld || isNew);
        plays = { isNew ? next : old };
    }
    constexpr std::int64_t WindowMs = 3000;
    const std::uint64_t start = m_board->powerCycle();
    QVERIFY(m_board->waitForCycle(start + WindowMs * AvrSimulator::CyclesPerMs, 30000));
    const std::vector<LedSwitch> switches = scheduleFigureList(plays, WindowMs - 2);
    std::vector<PinEdge> edges = withoutLighting(edgesAfter(m_board->edges(), start), wiring);
    edges.resize(std::min(edges.size(), switches.size()));
    const EdgeCheck check = checkEdges(edges, switches, wiring);
    QVERIFY2(check.failure.empty(), check.failure.c_str());
    QVERIFY(check.edges > 50);
}

QTEST_MAIN(TestTreeWindowState)
#include "tst_treewindowstate.moc"

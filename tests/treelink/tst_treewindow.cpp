#include "display/lamplayer.h"
#include "show/show.h"
#include "showdocument/showdocument.h"
#include "showui/showpanel.h"
#include "simboard.h"
#include "tests/support/formfixture.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/boardschedule.h"
#include "tests/treelink/wallschedule.h"
#include "transport/transport.h"
#include "treelink/liveposition.h"
#include "treelink/treelink.h"
#include "treeui/treeconnection.h"

#include <QAction>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// The window connected to the simulated board: writing the figure shown, and Test playing it
// live on the tree at the moments the picture shows it.
class TestTreeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void writesTheFigureShown();
    void testPlaysTheFigureLiveOnTheTree();
    void escapeStopsTheTreeToo();
    void theTreeFollowsTheWindowsTransport();
    void withoutATreeWritingCannotBeChosen();
    void theShowPanelWritesTheWholeShow();

private:
    void setFigure(int frames, int delayMs);
    // The board's LED edges on wall time against the moments the transport's cues give (the
    // picture's), from `settleMs` after the first cue: the tree joins a play a few
    // milliseconds after the picture starts it, where the play stands by then. Held at the
    // play's first state before, the LEDs make no edge as it joins.
    WallCheck checkAgainstCues(const std::vector<TransportCue> &cues, std::array<bool, 8> leds,
                               const SimBoard::Pace &pace, int settleMs);
    void pressWriteShortcut();
    TreeConnection *tree() const { return m_window.form()->findChild<TreeConnection *>(); }

    std::unique_ptr<SimBoard> m_board;
    FormFixture m_window;
};

void TestTreeWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the settings go to a test folder
    m_board = std::make_unique<SimBoard>();
    m_board->setPaced(true);
    m_board->powerCycle();
    QVERIFY(m_window.open(true, true));
    QSignalSpy connected(&tree()->link(), &TreeLink::connected);
    tree()->connectTo(QString::fromStdString(m_board->portName()));
    // The window answers while the player is written.
    QVERIFY(m_window.form()->findChild<QProgressDialog *>());
    QTRY_VERIFY_WITH_TIMEOUT(connected.count() == 1 || !m_window.boxes().isEmpty(), 30000);
    QCOMPARE(m_window.boxes(), QStringList());
}

void TestTreeWindow::cleanupTestCase()
{
    m_window.close();
}

// The progress dialog had the keyboard; the shortcut works once the window has it again.
void TestTreeWindow::pressWriteShortcut()
{
    m_window.form()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.form()->window()));
    m_window.form()->Edit1->setFocus(); // the designer's key, not the show panel's
    QTest::keyClick(m_window.form()->Edit1, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
}

void TestTreeWindow::setFigure(int frames, int delayMs)
{
    DesignerView *form = m_window.form();
    form->Edit1->setText(QString::number(frames));
    form->Edit2->setText(QString::number(delayMs));
    QLineEdit *const order[] = { form->BL1, form->BL2, form->BL3, form->BL4,
                                 form->BL5, form->BL6, form->BL7, form->BL8 };
    for (int slot = 0; slot < 8; ++slot)
        order[slot]->setText(QString::number((slot * 3) % 8));
}

WallCheck TestTreeWindow::checkAgainstCues(const std::vector<TransportCue> &cues,
                                           std::array<bool, 8> leds, const SimBoard::Pace &pace,
                                           int settleMs)
{
    std::vector<WallSwitch> expected;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const TransportCue &cue = cues[i];
        WallPlay play { cue.fromMs, cue.speed.numerator, cue.speed.denominator,
                        cue.loop,   cue.startsAt,        cue.startsAt + std::chrono::seconds(60) };
        if (i + 1 < cues.size())
            play.until = cues[i + 1].startsAt;
        if (cue.kind != TransportCue::Kind::Play)
            play.until = play.startsAt;
        const std::vector<WallSwitch> more = wallSchedule(*cue.figures, play, leds);
        expected.insert(expected.end(), more.begin(), more.end());
    }
    return checkOnWallTime(*m_board, pace, m_board->edges(), tree()->wiring(), expected,
                           cues.front().startsAt + std::chrono::milliseconds(settleMs),
                           WallClock::now());
}

void TestTreeWindow::writesTheFigureShown()
{
    setFigure(4, 60);
    QSignalSpy stored(&tree()->link(), &TreeLink::showStored);
    QSignalSpy progressed(&tree()->link(), &TreeLink::progressed);
    pressWriteShortcut();
    QTRY_VERIFY_WITH_TIMEOUT(stored.count() == 1 || !m_window.boxes().isEmpty(), 20000);
    QCOMPARE(m_window.boxes(), QStringList());
    QVERIFY(progressed.count() >= 2);
    QTRY_VERIFY(!m_window.form()->findChild<QProgressDialog *>());
    QCOMPARE(m_window.form()->PaintBox1->treeLabel(),
             "Tree: connected to " + QString::fromStdString(m_board->portName())
                     + ", its show has 1 figure\nThe last write was stored.");
}

// The board keeps the time from its own clock; the live frame leaves as the press reaches the
// window, and the first edge follows it as the player schedules it.
void TestTreeWindow::testPlaysTheFigureLiveOnTheTree()
{
    constexpr int Frames = 3, DelayMs = 40;
    setFigure(Frames, DelayMs);
    // The LEDs as the figure stands just after its start: LED 0 dark, the others lit.
    LiveStart atStart;
    atStart.fromMs = 1;
    atStart.hold = true;
    tree()->link().playLive({ m_window.form()->figure() }, tree()->wiring(), atStart);
    // The write before restarted the board: a play at the picture's moment waits until its
    // clock has been read for a second, and joins the play where it stands by then.
    QTest::qWait(1500);
    // The press's moment on the board's clock, read as the board keeps pace with wall time.
    QVERIFY(m_board->waitForCycle(m_board->cycle() + AvrSimulator::CyclesPerMs, 1000));
    const std::uint64_t pressed = m_board->cycle();
    std::vector<TransportCue> cues;
    QMetaObject::Connection cued = connect(m_window.form()->findChild<Transport *>(),
                                           &Transport::cued, this,
                                           [&](const TransportCue &cue) { cues.push_back(cue); });
    m_board->resetLag();
    const SimBoard::Pace pace = m_board->pace();
    QTest::mouseClick(m_window.form()->Test, Qt::LeftButton);
    QVERIFY(m_window.form()->isPlaying());
    const std::int64_t passMs = Frames * 8 * 2 * DelayMs;
    QTRY_VERIFY_WITH_TIMEOUT(!m_window.form()->isPlaying(), 10000);
    QVERIFY(m_board->waitForCycle(pressed + (passMs + 100) * AvrSimulator::CyclesPerMs, 10000));
    disconnect(cued);
    QCOMPARE(m_window.boxes(), QStringList());
    QCOMPARE(cues.size(), std::size_t(1));

    // On the picture's clock: each edge but the first (the tree joins the play a few
    // milliseconds in) within a millisecond of its moment.
    const SimBoard::Pace after = m_board->pace();
    if (after.epoch != pace.epoch || after.maxLag > std::chrono::milliseconds(50))
        QSKIP(qPrintable(QString("no result: the simulation fell %1 us behind wall time")
                                 .arg(after.maxLag.count())));
    const WallCheck onTime
            = checkAgainstCues(cues, { false, true, true, true, true, true, true, true }, after, 1);
    QVERIFY2(onTime.failure.empty(), onTime.failure.c_str());
    QVERIFY2(std::abs(onTime.maxDeviationMs) <= 1.0,
             qPrintable(QString("an edge came %1 ms off its moment").arg(onTime.maxDeviationMs)));
    QVERIFY2(onTime.edges >= std::size_t(Frames * 8 * 2 - 2),
             qPrintable(QString::number(onTime.edges)));
    std::uint64_t firstByte = 0;
    for (const UartByte &byte : m_board->received()) {
        if (byte.cycle > pressed) {
            firstByte = byte.cycle;
            break;
        }
    }
    const double firstByteMs = double(firstByte - pressed) / AvrSimulator::CyclesPerMs;
    qInfo("the list's first byte %.3f ms after the press, %zu edges, at most %.3f ms off",
          firstByteMs, onTime.edges, onTime.maxDeviationMs);
    // Sent as the picture starts, not after it: the 5 ms goal itself is the benchmark's
    // (bench/treelink), since this machine's load shows in any wall-clock bound.
    QVERIFY(firstByte > 0);
    QVERIFY2(firstByteMs < 50, qPrintable(QString::number(firstByteMs)));
}

void TestTreeWindow::escapeStopsTheTreeToo()
{
    setFigure(20, 50);
    QTest::mouseClick(m_window.form()->Test, Qt::LeftButton);
    QTest::qWait(300);
    QTest::keyClick(m_window.form()->window(), Qt::Key_Escape);
    QVERIFY(!m_window.form()->isPlaying());
    QTest::qWait(50); // the stop on its way
    const std::uint64_t stopped = m_board->cycle();
    QVERIFY(m_board->waitForCycle(stopped + 500 * AvrSimulator::CyclesPerMs, 5000));
    QCOMPARE(edgesAfter(m_board->edges(), stopped).size(), std::size_t(0));
    QCOMPARE(m_window.boxes(), QStringList());
}

// The picture says so, and the write's action and shortcut are disabled: they send nothing.
void TestTreeWindow::withoutATreeWritingCannotBeChosen()
{
    QSignalSpy disconnected(&tree()->link(), &TreeLink::disconnected);
    tree()->disconnectFromTree();
    QTRY_COMPARE(disconnected.count(), 1);
    QCOMPARE(m_window.form()->PaintBox1->treeLabel(),
             QStringLiteral("Tree: not connected\nThe last write was stored."));
    const std::size_t received = m_board->received().size();
    QSignalSpy progressed(&tree()->link(), &TreeLink::progressed);
    pressWriteShortcut();
    QTest::qWait(100);
    QCOMPARE(m_window.boxes(), QStringList());
    QCOMPARE(progressed.count(), 0);
    QCOMPARE(m_board->received().size(), received);
    for (QAction *action : m_window.form()->pictureActions()) {
        if (action->text() == "Write figure to tree" || action->text() == "Disconnect")
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    }
    // Called all the same, the write says why it cannot be.
    try {
        tree()->writeFigure();
        QFAIL("the figure was written");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Connect to the tree first (Ctrl+T)"));
    }
}

// A show of three figures composed in the show panel and written from there is what the
// board plays from power-up, figure after figure, edge by edge.
void TestTreeWindow::theShowPanelWritesTheWholeShow()
{
    QSignalSpy connected(&tree()->link(), &TreeLink::connected);
    tree()->connectTo(QString::fromStdString(m_board->portName()));
    QTRY_VERIFY_WITH_TIMEOUT(connected.count() == 1 || !m_window.boxes().isEmpty(), 30000);
    QCOMPARE(m_window.boxes(), QStringList());

    // Shown, whatever the last run left in the settings.
    for (QAction *action : m_window.form()->pictureActions()) {
        if (action->shortcut() == QKeySequence(Qt::Key_F9) && !action->isChecked())
            action->trigger();
    }
    auto *show = m_window.form()->findChild<ShowPanel *>();
    QVERIFY(show && show->isVisible());
    // The panel's keys work where the focus is in it.
    m_window.form()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.form()->window()));
    for (const auto &[frames, delay] : { std::pair(2, 30), std::pair(1, 7), std::pair(3, 12) }) {
        setFigure(frames, delay);
        show->list()->setFocus();
        QTest::keyClick(show->list(), Qt::Key_Insert);
    }
    QCOMPARE(show->document().show().size(), 3);
    QSignalSpy stored(&tree()->link(), &TreeLink::showStored);
    show->list()->setFocus();
    QTest::keyClick(show->list(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(stored.count() == 1 || !m_window.boxes().isEmpty(), 20000);
    QCOMPARE(m_window.boxes(), QStringList());
    QSignalSpy disconnected(&tree()->link(), &TreeLink::disconnected);
    tree()->disconnectFromTree();
    QTRY_COMPARE(disconnected.count(), 1);

    constexpr std::int64_t WindowMs = 3000;
    const std::uint64_t start = m_board->powerCycle();
    QVERIFY(m_board->waitForCycle(start + (WindowMs + 2) * AvrSimulator::CyclesPerMs, 30000));
    const std::vector<LedSwitch> switches
            = scheduleFigureList(show->document().show().states(), WindowMs);
    const TreeWiring wiring = tree()->wiring();
    std::vector<PinEdge> edges = withoutLighting(edgesAfter(m_board->edges(), start), wiring);
    QVERIFY2(edges.size() >= switches.size(),
             qPrintable(QString("%1 edges of %2").arg(edges.size()).arg(switches.size())));
    edges.resize(switches.size());
    const EdgeCheck check = checkEdges(edges, switches, wiring);
    QVERIFY2(check.failure.empty(), check.failure.c_str());
}

// The window's one transport drives the tree: a show played, paused, resumed and sped up, each
// LED edge of the board read back on wall time against the moments the transport's own cues
// give, which are the picture's. Each move comes in a quiet moment of the figure, so that the
// play it replaces has no edge left to make before the board hears of it.
void TestTreeWindow::theTreeFollowsTheWindowsTransport()
{
    constexpr std::int64_t StepMs = 120;
    const std::vector<FigureState> show {
        figureOf(3, { 0, 1, 2, NoLed, NoLed, NoLed, NoLed, NoLed }, std::int32_t(StepMs)),
        figureOf(1, { 3, 4, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, 90),
    };
    auto *transport = m_window.form()->findChild<Transport *>();
    QVERIFY(transport);
    const TreeWiring wiring = tree()->wiring();
    // The LEDs as the show stands just after its start, whatever the tests before left: every
    // LED lit but LED 0, in the dark half of the first step.
    LiveStart atStart;
    atStart.fromMs = 1;
    atStart.hold = true;
    tree()->link().playLive(show, wiring, atStart);
    QTest::qWait(500);

    std::vector<TransportCue> cues;
    connect(transport, &Transport::cued, this,
            [&](const TransportCue &cue) { cues.push_back(cue); });
    m_board->resetLag();
    const SimBoard::Pace pace = m_board->pace();
    // Waits until the play stands 15..35 ms after a step of the first figure, past `afterMs`.
    const auto quietMoment = [&](std::int64_t afterMs) {
        return QTest::qWaitFor(
                [&] {
                    const std::int64_t at = transport->positionMs();
                    return at >= afterMs && at % StepMs >= 15 && at % StepMs < 35;
                },
                5000);
    };
    transport->playList(show);
    QVERIFY(quietMoment(300));
    transport->pause();
    QTest::qWait(250);
    transport->resume();
    QVERIFY(quietMoment(transport->positionMs() + StepMs));
    transport->setSpeed({ 2, 1 });
    QTRY_VERIFY_WITH_TIMEOUT(!transport->isPlaying(), 10000);
    transport->setSpeed({ 1, 1 });
    QTest::qWait(100);
    QCOMPARE(m_window.boxes(), QStringList());

    const SimBoard::Pace after = m_board->pace();
    if (after.epoch != pace.epoch || after.maxLag > std::chrono::milliseconds(50))
        QSKIP(qPrintable(QString("no result: the simulation fell %1 us behind wall time")
                                 .arg(after.maxLag.count())));
    QCOMPARE(cues.size(), std::size_t(4)); // play, pause, resume, speed
    const WallCheck check = checkAgainstCues(
            cues, { false, true, true, true, true, true, true, true }, after, 30);
    qInfo("%zu edges, the furthest %.3f ms off its moment", check.edges, check.maxDeviationMs);
    QVERIFY2(check.failure.empty(), check.failure.c_str());
    QVERIFY(check.edges > 10);
    QVERIFY2(std::abs(check.maxDeviationMs) <= 1.0,
             qPrintable(QString("an edge came %1 ms off its moment").arg(check.maxDeviationMs)));
}

QTEST_MAIN(TestTreeWindow)
#include "tst_treewindow.moc"

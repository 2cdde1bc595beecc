#include "display/lamplayer.h"
#include "show/show.h"
#include "showdocument/showdocument.h"
#include "showui/showpanel.h"
#include "simboard.h"
#include "tests/support/formfixture.h"
#include "tests/treelink/boardschedule.h"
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
    void withoutATreeWritingCannotBeChosen();
    void theShowPanelWritesTheWholeShow();

private:
    void setFigure(int frames, int delayMs);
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
    constexpr int Frames = 3, DelayMs = 20;
    setFigure(Frames, DelayMs);
    // The press's moment on the board's clock, read as the board keeps pace with wall time.
    QVERIFY(m_board->waitForCycle(m_board->cycle() + AvrSimulator::CyclesPerMs, 1000));
    const std::uint64_t pressed = m_board->cycle();
    QTest::mouseClick(m_window.form()->Test, Qt::LeftButton);
    QVERIFY(m_window.form()->isPlaying());
    const std::int64_t passMs = Frames * 8 * 2 * DelayMs;
    QTRY_VERIFY_WITH_TIMEOUT(!m_window.form()->isPlaying(), 10000);
    QVERIFY(m_board->waitForCycle(pressed + (passMs + 100) * AvrSimulator::CyclesPerMs, 10000));
    QCOMPARE(m_window.boxes(), QStringList());

    const std::vector<LedSwitch> switches
            = scheduleFigureList({ m_window.form()->figure() }, passMs);
    // Edges before the first switch (an LED going dark) light every LED as the play starts.
    const TreeWiring wiring = tree()->wiring();
    const std::vector<PinEdge> edges
            = withoutLighting(edgesAfter(m_board->edges(), pressed), wiring);
    const EdgeCheck check = checkEdges(edges, switches, wiring);
    QVERIFY2(check.failure.empty(), check.failure.c_str());
    QCOMPARE(check.edges, std::size_t(Frames * 8 * 2));
    QVERIFY2(std::llabs(check.maxDeviationCycles) <= 20 * 16,
             qPrintable(QString::number(check.maxDeviationCycles)));
    const double firstEdgeMs = double(check.firstEdgeCycle - pressed) / AvrSimulator::CyclesPerMs;
    const std::vector<UartByte> received = m_board->received();
    std::uint64_t firstByte = 0, lastByte = 0;
    for (const UartByte &byte : received) {
        if (byte.cycle > pressed && !firstByte)
            firstByte = byte.cycle;
        if (byte.cycle > pressed && byte.cycle < check.firstEdgeCycle)
            lastByte = byte.cycle;
    }
    qInfo("first edge %.3f ms after the press (first byte %.3f, last %.3f), %zu edges, at most "
          "%lld cycles off",
          firstEdgeMs, double(firstByte - pressed) / 16000, double(lastByte - pressed) / 16000,
          check.edges, static_cast<long long>(check.maxDeviationCycles));
    // Sent as the picture starts, not after it: the 5 ms goal itself is the benchmark's
    // (bench/treelink), since this machine's load shows in any wall-clock bound.
    QVERIFY2(firstEdgeMs < 50, qPrintable(QString::number(firstEdgeMs)));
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

QTEST_MAIN(TestTreeWindow)
#include "tst_treewindow.moc"

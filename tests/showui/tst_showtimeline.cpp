/*
 * Drives a show's timeline widget and its ruler and checks how pixels, moments, zoom, scrolling,
 * seeking, painting, tool tips and accessibility agree. The ruler tests call the ruler and a bare
 * scale directly. The others put a real window on screen through the fixture, wait until it is
 * ready, send keys, wheel or mouse events, and read the result back from the scale, the scroll
 * bar, a signal spy or a grabbed image. The expected numbers rest on one shared setup, a show of
 * 100 s in 801 pixels, so a change to either shifts them throughout.
 */
#include "model/playschedule.h"
#include "show/show.h"
#include "showdocument/showedits.h"
#include "showdocument/showmodel.h"
#include "showui/showtimeline.h"
#include "showui/timelineruler.h"
#include "showui/timelinescale.h"
#include "tests/support/namedfigures.h"

#include <QAccessible>
#include <QAction>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// Two lamps: a figure plays four of its delays a frame.
NamedFigure figure(const std::string &name, std::int32_t frames, std::int32_t delayMs)
{
    // The length is frames * 4 * delayMs: 5 frames of 1000 ms last 20 s, and 0 frames make a
    // figure that stands in the list but takes no time.
    return namedFigure(frames, { 0, 7, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, delayMs, name);
}

// A from 0 to 20 s, Z (plays nothing) at 20 s, B to 60 s, C to the end at 100 s.
std::vector<NamedFigure> hundredSeconds()
{
    // Z shares its start, 20 s, with B. The tests of tips and keys rely on that to see a figure
    // without length skipped.
    return { figure("A", 5, 1000), figure("Z", 0, 1000), figure("B", 10, 1000),
             figure("C", 10, 1000) };
}

// 801 pixels: the whole show of 100 s spans 125 ms a pixel.
constexpr int Width = 801;

// Counts what the timeline paints.
class PaintCounter : public QObject
{
public:
    // Never reset, so it counts from the moment the filter is installed.
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter sees the event before the widget does, so the count rises just ahead of the
        // painting itself.
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the timeline; true would swallow it and nothing would be
        // painted.
        return false;
    }
};

// A show model with its history, and its timeline on screen in a window of its own.
struct Fixture {
    // The order of the members matters: edits and timeline are built from the model and so come
    // after it. On destruction the window goes first and takes the timeline with it, while the
    // model it reads is still alive.
    ShowModel model;
    QUndoStack stack;
    ShowEdits edits { model, stack };
    QWidget window;
    // The layout hands this to the window as a child, so the window deletes it and no delete is
    // needed here.
    ShowTimeline *timeline = new ShowTimeline(model.show());

    explicit Fixture(const std::vector<NamedFigure> &figures = hundredSeconds())
    {
        model.setFigures(figures);
        timeline->setModel(&model);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(timeline);
        // 801 pixels have 800 steps between the first and the last, so 100'000 ms come to exactly
        // 125 ms a pixel.
        window.resize(Width, timeline->sizeHint().height());
        window.show();
    }

    // The width is checked as well, because a window system may give the window another size, and
    // then the numbers in the rows would not hold.
    bool ready() { return QTest::qWaitForWindowExposed(&window) && timeline->width() == Width; }
    // Each step halves the milliseconds a pixel until the closest zoom is reached: three steps go
    // from 125 to 62.5, 31.25 and 15.625.
    void zoomIn(int times)
    {
        for (int i = 0; i < times; ++i)
            timeline->zoomIn();
    }
    QScrollBar *scrollBar() const { return timeline->findChild<QScrollBar *>(); }
};

// The angle is in eighths of a degree, so 120 is one notch of a common wheel. The pixel delta
// stays null, which leaves the angle as the only distance given. The event is delivered before
// this returns, so the caller can check at once.
void sendWheel(QWidget *widget, QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

// Takes the buttons still down after the event: the left one for a press or a drag, none for a
// release or a plain move.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    // A move is caused by no button, even during a drag; the held buttons alone tell a drag from a
    // hover.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot with _data at the end of its name
// fills the table for the slot it is named after, which then runs once for each row.
class TestShowTimeline : public QObject
{
    Q_OBJECT

private slots:
    void rulerLabelsReadAsTheStepNeeds_data();
    void rulerLabelsReadAsTheStepNeeds();
    void rulerLabelsStayApartOnRoundValues_data();
    void rulerLabelsStayApartOnRoundValues();
    void pixelsAndMomentsRoundTrip_data();
    void pixelsAndMomentsRoundTrip();
    void zoomKeepsTheMomentUnderTheMouse_data();
    void zoomKeepsTheMomentUnderTheMouse();
    void zoomKeysAreTheTimelinesPlayKeysTheWindows();
    void wheelAndScrollBarScroll();
    void theViewFollowsThePlay();
    void repaintsAfterEveryChange_data();
    void repaintsAfterEveryChange();
    void clicksAndDragsSeek_data();
    void clicksAndDragsSeek();
    void tipsNameTheFigureUnderTheMouse_data();
    void tipsNameTheFigureUnderTheMouse();
    void keysSeekFigureByFigure_data();
    void keysSeekFigureByFigure();
    void screenReadersReadThePosition();
};

// The moment decides whether hours are shown, and minutes get two digits once they are. The step
// decides the fraction: whole seconds show none, while 50, 100 or 1 ms show three digits, so
// 36'000'100 at a step of 100 reads 10:00:00.100.
void TestShowTimeline::rulerLabelsReadAsTheStepNeeds_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<QString>("label");
    QTest::newRow("the start, seconds") << qint64(0) << qint64(1000) << "0:00";
    QTest::newRow("five seconds") << qint64(5000) << qint64(5000) << "0:05";
    QTest::newRow("a quarter of a second") << qint64(90'250) << qint64(50) << "1:30.250";
    QTest::newRow("milliseconds") << qint64(59'999) << qint64(1) << "0:59.999";
    QTest::newRow("an hour") << qint64(3'600'000) << qint64(60'000) << "1:00:00";
    QTest::newRow("past an hour") << qint64(3'725'000) << qint64(5000) << "1:02:05";
    QTest::newRow("ten hours, a tenth") << qint64(36'000'100) << qint64(100) << "10:00:00.100";
}

void TestShowTimeline::rulerLabelsReadAsTheStepNeeds()
{
    QFETCH(qint64, ms);
    QFETCH(qint64, step);
    QFETCH(QString, label);
    QCOMPARE(TimelineRuler::label(ms, step), label);
}

void TestShowTimeline::rulerLabelsStayApartOnRoundValues_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("msPerPixel");
    QTest::addColumn<double>("start");
    QTest::newRow("closest") << qint64(60'000) << TimelineScale::ClosestMsPerPixel << 0.0;
    QTest::newRow("a third of a ms a pixel") << qint64(60'000) << 0.3 << 1234.5;
    QTest::newRow("a ms a pixel") << qint64(120'000) << 1.0 << 59'000.0;
    // 800 steps of 7 ms are 5.6 s, so the view runs from 55 s to 60.6 s and the minutes change
    // within it.
    QTest::newRow("7 ms a pixel over a minute") << qint64(600'000) << 7.0 << 55'000.0;
    QTest::newRow("a minute") << qint64(3'600'000) << 60.0 << 0.0;
    // The view runs from 3'560 s to 3'640 s, and the labels grow by the hours at 3'600 s, part of
    // the way across.
    QTest::newRow("across the hour") << qint64(7'200'000) << 100.0 << 3'560'000.0;
    QTest::newRow("ten hours") << qint64(36'000'000) << 2500.0 << 0.0;
    QTest::newRow("ten days") << qint64(864'000'000) << 400'000.0 << 100'000'000.0;
    // The total over the 800 steps between the pixels, which is the zoom that shows the whole
    // show.
    QTest::newRow("thousands of years") << qint64(1e14) << 1e14 / 800 << 0.0;
    QTest::newRow("for ever") << qint64(NeverMs) << double(NeverMs) / 800 << 0.0;
}

// Labels as close as they fit, never touching; ticks on whole steps, the view covered.
void TestShowTimeline::rulerLabelsStayApartOnRoundValues()
{
    QFETCH(qint64, total);
    QFETCH(double, msPerPixel);
    QFETCH(double, start);
    TimelineScale scale;
    scale.setWidth(Width);
    scale.setTotalMs(total);
    // The factor is the present zoom over the wanted one: from 150 ms a pixel to 1 it is 150. The
    // width and the total are set first, since the present zoom is read after them.
    scale.zoomAround(scale.msPerPixel() / msPerPixel, 0);
    scale.scrollTo(start);
    // Makes sure the scale took the zoom and the start of the row unchanged, as everything below
    // reckons with them.
    QCOMPARE(scale.msPerPixel(), msPerPixel);
    QCOMPARE(scale.startMs(), start);

    // The right edge reads a moment of the show, its last at most.
    QVERIFY(scale.msAt(Width - 1) > scale.msAt(0));
    QVERIFY(scale.msAt(Width - 1) < total);

    const QFontMetrics metrics(QApplication::font());
    const QList<TimelineRuler::Tick> ticks = TimelineRuler::ticks(scale, metrics);
    const std::int64_t step = TimelineRuler::labelStep(scale, metrics);
    const QList<std::int64_t> steps = TimelineRuler::steps();
    QVERIFY(steps.contains(step));
    // The spacing can only be learnt from a pair of ticks, and first() and last() below need a
    // list that is not empty.
    QVERIFY(ticks.size() >= 2);

    // Two labels must stay at least the width of one space apart.
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    // Points into the list of ticks, which is const and so stays in place for the whole loop.
    const TimelineRuler::Tick *last = nullptr;
    // The distance between neighbouring ticks in ms, negative until the first pair sets it.
    std::int64_t minor = -1;
    for (int i = 0; i < ticks.size(); ++i) {
        const TimelineRuler::Tick &tick = ticks[i];
        QCOMPARE(tick.x, scale.xAt(tick.ms));
        if (i > 0) {
            // Unlabelled ticks split the step evenly, apart enough to tell.
            const std::int64_t apart = tick.ms - ticks[i - 1].ms;
            // The first pair sets the distance and each later pair has to match it. With labels
            // every 1000 ms, ticks every 200 ms pass, as 1000 % 200 is 0; ticks every 300 ms would
            // not.
            QVERIFY(minor < 0 || apart == minor);
            minor = apart;
            QCOMPARE(step % minor, std::int64_t(0));
            QVERIFY(tick.x - ticks[i - 1].x >= 5);
        }
        // Holds both ways: a tick on a whole step must have a label, and one between steps must
        // not.
        QCOMPARE(tick.label.isEmpty(), tick.ms % step != 0);
        if (tick.label.isEmpty())
            continue;
        QCOMPARE(tick.label, TimelineRuler::label(tick.ms, step));
        if (last) {
            // Labels begin LabelOffset to the right of their ticks. After a tick at 100 with a
            // label 30 pixels wide and a space of 3, the next labelled tick may stand at 133 at
            // the earliest.
            const int lastEnd = last->x + TimelineRuler::LabelOffset
                                + metrics.horizontalAdvance(last->label);
            QVERIFY2(lastEnd + space <= tick.x + TimelineRuler::LabelOffset,
                     qPrintable(last->label + " runs into " + tick.label));
        }
        last = &tick;
    }
    // From the left edge (or before it) to the right one, or the show's end.
    QVERIFY(ticks.first().x <= 0);
    // The ticks may stop short of the right edge only where one more would lie past the end: in a
    // show of 60'000 ms with ticks every 5000, the one at 60'000 may be the last.
    QVERIFY(ticks.last().x >= Width - 1 || ticks.last().ms + minor > total);
    // As close as they fit: the step before in the series would not leave the labels room.
    const int index = steps.indexOf(step);
    // The first step of the series has none before it, so there is nothing closer to rule out.
    if (index > 0) {
        const std::int64_t closer = steps[index - 1];
        // The left side is the distance in pixels between labels at the closer step: 50 ms at 1 ms
        // a pixel gives 50 pixels. The room is asked for the right edge, the latest moment in
        // view.
        QVERIFY(closer / msPerPixel
                < TimelineRuler::labelRoom(scale.msAt(Width - 1), closer, metrics));
    }
}

void TestShowTimeline::pixelsAndMomentsRoundTrip_data()
{
    QTest::addColumn<int>("zoomIns");
    QTest::addColumn<double>("scrolled"); // of the scroll bar's way
    QTest::newRow("the whole show") << 0 << 0.0;
    QTest::newRow("8 times closer, a third in") << 3 << 0.37;
    QTest::newRow("a ms a pixel, at the end") << 7 << 1.0;
    QTest::newRow("8 pixels a ms, mid-way") << 10 << 0.5;
    QTest::newRow("closest, near the start") << 14 << 0.01;
}

// Each pixel its own moments, each moment its own pixel, as far as the zoom allows.
void TestShowTimeline::pixelsAndMomentsRoundTrip()
{
    QFETCH(int, zoomIns);
    QFETCH(double, scrolled);
    Fixture fixture;
    QVERIFY(fixture.ready());
    fixture.zoomIn(zoomIns);
    QScrollBar *bar = fixture.scrollBar();
    // The cast to int drops a part of a step, which is why the start is allowed to be off by a
    // pixel below.
    bar->setValue(int(scrolled * bar->maximum()));
    const ShowTimeline &timeline = *fixture.timeline;
    const double msPerPixel = timeline.scale().msPerPixel();
    // Seven steps give 125 / 128, a little under 1 ms a pixel. Fourteen would give 125 / 16384,
    // about 0.0076, and there the closest zoom sets the limit.
    QCOMPARE(msPerPixel, std::max(125.0 / (1 << zoomIns), TimelineScale::ClosestMsPerPixel));
    QVERIFY(std::abs(timeline.scale().startMs() - scrolled * timeline.scale().maxStartMs())
            <= msPerPixel);

    for (int x = 0; x < Width; ++x) {
        const std::int64_t ms = timeline.msAt(x);
        // Not strictly greater, since several neighbouring pixels share one whole millisecond when
        // the zoom is closer than 1 ms a pixel.
        QVERIFY(x == 0 || ms >= timeline.msAt(x - 1));
        // The last pixel of the whole show falls on 100'000 but reads 99'999, the last moment, so
        // it need not lead back to itself and is left out.
        if (msPerPixel >= 1 && ms < 99'999)
            QCOMPARE(timeline.xAt(ms), x);
    }
    if (msPerPixel <= 1) {
        // Begins one moment later, because the one at the left edge may have started before the
        // view did and so have its pixel outside.
        for (std::int64_t ms = timeline.msAt(0) + 1; ms <= timeline.msAt(Width - 1); ++ms) {
            QVERIFY(timeline.xAt(ms) >= 0 && timeline.xAt(ms) < Width);
            QCOMPARE(timeline.msAt(timeline.xAt(ms)), ms);
        }
    }
}

void TestShowTimeline::zoomKeepsTheMomentUnderTheMouse_data()
{
    QTest::addColumn<int>("zoomIns");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("notches");
    QTest::newRow("in, a quarter across") << 2 << 200 << 1;
    QTest::newRow("in three notches, near the right") << 2 << 700 << 3;
    QTest::newRow("out, in the middle") << 4 << 400 << -1;
    QTest::newRow("out two notches from close, at the left") << 10 << 10 << -2;
}

void TestShowTimeline::zoomKeepsTheMomentUnderTheMouse()
{
    QFETCH(int, zoomIns);
    QFETCH(int, x);
    QFETCH(int, notches);
    Fixture fixture;
    QVERIFY(fixture.ready());
    fixture.zoomIn(zoomIns);
    // Half-way along there is show on both sides. At either end the view could not move further,
    // and the moment under the mouse would have to shift.
    fixture.scrollBar()->setValue(fixture.scrollBar()->maximum() / 2);
    ShowTimeline *timeline = fixture.timeline;
    // Reckoned in doubles from the start and the zoom, since msAt() gives whole milliseconds and
    // would hide a small drift.
    const double before = timeline->scale().startMs() + x * timeline->scale().msPerPixel();
    const double msPerPixel = timeline->scale().msPerPixel();

    sendWheel(timeline, QPoint(x, 30), QPoint(0, 120 * notches), Qt::ControlModifier);
    // A notch is a factor of 1.25: three notches in from 31.25 ms a pixel give 31.25 / 1.953125 =
    // 16. Negative notches turn the division into a multiplication and zoom out.
    QCOMPARE(timeline->scale().msPerPixel(), msPerPixel / std::pow(1.25, notches));
    const double after = timeline->scale().startMs() + x * timeline->scale().msPerPixel();
    QVERIFY2(std::abs(after - before) < 1e-6, qPrintable(QString::number(after - before)));
    // One millisecond of slack, as a tiny rounding error beside a whole number can tip the cast to
    // the one next to it.
    QVERIFY(std::abs(timeline->msAt(x) - std::int64_t(before)) <= 1);
    // The scroll bar follows the view.
    QVERIFY(std::abs(fixture.scrollBar()->value() * timeline->scale().msPerPixel()
                     - timeline->scale().startMs())
            <= timeline->scale().msPerPixel());
}

// Ctrl+plus, Ctrl+minus and Ctrl+0 go to the focused timeline before any window shortcut;
// Left and Right go to the window's shortcuts when it has them (a show playing, paused).
void TestShowTimeline::zoomKeysAreTheTimelinesPlayKeysTheWindows()
{
    Fixture fixture;
    QAction wholeWindow(QStringLiteral("Window's Ctrl+0"));
    wholeWindow.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction step(QStringLiteral("Step forward"));
    step.setShortcut(QKeySequence(Qt::Key_Right));
    fixture.window.addAction(&wholeWindow);
    fixture.window.addAction(&step);
    QVERIFY(fixture.ready());
    fixture.window.activateWindow();
    // Shortcuts and keyboard focus work only in the active window, so the keys must wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    ShowTimeline *timeline = fixture.timeline;
    timeline->setFocus();
    QSignalSpy windowZoom(&wholeWindow, &QAction::triggered);
    QSignalSpy steps(&step, &QAction::triggered);
    QSignalSpy seeks(timeline, &ShowTimeline::seekRequested);

    QTest::keyClick(timeline, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(timeline->scale().msPerPixel(), 125.0 / 2);
    // Equal and the plus of the keypad zoom in just as plus does: two more halvings after the
    // first make 125 / 8.
    QTest::keyClick(timeline, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(timeline, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(timeline->scale().msPerPixel(), 125.0 / 8);
    QTest::keyClick(timeline, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(timeline->scale().msPerPixel(), 125.0 / 4);
    QVERIFY(!timeline->scale().showsWholeShow());
    QTest::keyClick(timeline, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(timeline->scale().showsWholeShow());
    QCOMPARE(timeline->msAt(0), std::int64_t(0));
    QCOMPARE(timeline->msAt(Width - 1), std::int64_t(99'999));
    // The window has an action on the same Ctrl+0, yet it was not triggered: the focused timeline
    // kept the key.
    QCOMPARE(windowZoom.size(), 0);

    QTest::keyClick(timeline, Qt::Key_Right);
    QCOMPARE(steps.size(), 1);
    QCOMPARE(seeks.size(), 0);
    // A disabled action does not take its key, so the next Right reaches the timeline and becomes
    // a seek.
    step.setEnabled(false); // as while nothing plays
    QTest::keyClick(timeline, Qt::Key_Right);
    QCOMPARE(seeks.size(), 1);
}

void TestShowTimeline::wheelAndScrollBarScroll()
{
    Fixture fixture;
    QVERIFY(fixture.ready());
    ShowTimeline *timeline = fixture.timeline;
    QScrollBar *bar = fixture.scrollBar();
    // The whole show in view: nothing to scroll.
    QCOMPARE(bar->maximum(), 0);
    sendWheel(timeline, QPoint(100, 30), QPoint(0, -120), Qt::NoModifier);
    QCOMPARE(timeline->scale().startMs(), 0.0);

    fixture.zoomIn(3);
    const double start = timeline->scale().startMs();
    QVERIFY(bar->maximum() > 0);
    sendWheel(timeline, QPoint(100, 30), QPoint(0, -120), Qt::NoModifier);
    const double down = timeline->scale().startMs();
    QVERIFY(down > start);
    // Sideways, as Shift+wheel comes on some systems, the other way.
    sendWheel(timeline, QPoint(100, 30), QPoint(120, 0), Qt::ShiftModifier);
    // One notch sideways takes back exactly what one notch down moved.
    QCOMPARE(timeline->scale().startMs(), start);
    // The bar counts pixels from the start of the show, not milliseconds: at 15.625 ms a pixel a
    // start of 50'000 is the value 3200.
    QCOMPARE(bar->value(), int(std::lround(start / timeline->scale().msPerPixel())));

    bar->setValue(bar->maximum());
    QCOMPARE(timeline->msAt(Width - 1), std::int64_t(99'999));
    // 800 steps of 15.625 ms put 12.5 s in view, so at the end the left edge stands near 87.5 s.
    QVERIFY(timeline->msAt(0) > 80'000);
    bar->setValue(0);
    QCOMPARE(timeline->msAt(0), std::int64_t(0));
}

void TestShowTimeline::theViewFollowsThePlay()
{
    Fixture fixture;
    QVERIFY(fixture.ready());
    ShowTimeline *timeline = fixture.timeline;
    fixture.zoomIn(4); // 6.25 s in view
    // A reference, so each reading below gives the view as it is at that moment; start is a copy
    // and keeps the old value.
    const TimelineScale &scale = timeline->scale();
    // Zoomed around the middle: the view starts a little before 50 s.
    const double start = scale.startMs();
    timeline->setPosition(std::int64_t(start) + 1000);
    QCOMPARE(scale.startMs(), start);
    // The play runs out of the view: the view turns the page.
    timeline->setPosition(std::int64_t(scale.endMs()) + 500);
    QVERIFY(scale.isInView(timeline->position()));
    QVERIFY(scale.startMs() > start);
    // The user looks elsewhere: the view stays there while the play goes on.
    fixture.scrollBar()->setValue(0);
    // The position was already out of view before this step, unlike above, where the play itself
    // ran over the edge. So the view is left alone.
    timeline->setPosition(timeline->position() + 500);
    QCOMPARE(scale.startMs(), 0.0);
    // A new play is shown wherever it starts.
    timeline->setPosition(-1);
    // The -1 before this means that nothing plays, so 90'000 counts as a new play and the view
    // goes there although the user had scrolled to the start.
    timeline->setPosition(90'000);
    QVERIFY(scale.isInView(90'000));
}

namespace {

// The rows carry these as int, and the test casts them back for its switch.
enum class Change { Add, Remove, Replace, Move, Undo, Redo, Open };

} // namespace

void TestShowTimeline::repaintsAfterEveryChange_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("a figure added") << int(Change::Add);
    QTest::newRow("a figure removed") << int(Change::Remove);
    QTest::newRow("a figure replaced") << int(Change::Replace);
    QTest::newRow("a figure moved") << int(Change::Move);
    QTest::newRow("an edit undone") << int(Change::Undo);
    QTest::newRow("an edit redone") << int(Change::Redo);
    QTest::newRow("a show opened") << int(Change::Open);
}

// Each change is painted at once, and what it paints shows it: an undo paints what was there.
void TestShowTimeline::repaintsAfterEveryChange()
{
    QFETCH(int, change);
    // The figures last 4, 8 and 6 s, 18 s in all.
    Fixture fixture({ figure("Intro", 2, 500), figure("Star", 4, 500), figure("Finale", 3, 500) });
    QVERIFY(fixture.ready());
    ShowEdits &edits = fixture.edits;
    QImage before = fixture.timeline->grab().toImage();
    QImage expected; // where what the change paints is known: the show as it was
    // Both need an edit in the history first. Undo starts from the picture with the added figure
    // and must return to the one at the start. Redo takes the edit back beforehand and must bring
    // the added figure again.
    if (change == int(Change::Undo) || change == int(Change::Redo)) {
        const QImage start = before;
        edits.insert(0, { figure("Opening", 6, 500) }, QStringLiteral("Add"));
        const QImage added = fixture.timeline->grab().toImage();
        if (change == int(Change::Redo))
            fixture.stack.undo();
        expected = change == int(Change::Redo) ? added : start;
        // Taken again, as the picture has changed since the start and the check at the end
        // compares with the state just before the change.
        before = fixture.timeline->grab().toImage();
    }

    PaintCounter counter;
    // Installed only after the grabs above, because grabbing a widget paints it and would be
    // counted.
    fixture.timeline->installEventFilter(&counter);
    switch (Change(change)) {
    case Change::Add:
        // The list holds three figures, so 3 is the place after the last.
        edits.insert(3, { figure("Encore", 5, 500) }, QStringLiteral("Add"));
        break;
    case Change::Remove:
        edits.remove({ 1 }, QStringLiteral("Remove"));
        break;
    case Change::Replace:
        // The new figure lasts 8 s like the one it replaces, so nothing moves and the painting has
        // to differ in something other than the lengths.
        edits.replace(1, figure("Comet", 4, 500));
        break;
    case Change::Move:
        edits.move({ 0 }, 3);
        break;
    case Change::Undo:
        fixture.stack.undo();
        break;
    case Change::Redo:
        fixture.stack.redo();
        break;
    case Change::Open:
        // What opening a show does to the list: all of it anew.
        fixture.model.setFigures({ figure("Party", 1, 500) });
        break;
    }
    // Painting is left to the event loop, so this waits for it. It must come before the next grab,
    // which would raise the count by itself.
    QTRY_VERIFY(counter.paints > 0);
    const QImage after = fixture.timeline->grab().toImage();
    QVERIFY(after != before);
    // Null for the changes whose outcome was not grabbed beforehand; those only have to look
    // different.
    if (!expected.isNull())
        QCOMPARE(after, expected);
}

void TestShowTimeline::clicksAndDragsSeek_data()
{
    QTest::addColumn<int>("zoomIns");
    QTest::addColumn<int>("scrollValue");
    QTest::addColumn<QString>("lane");
    QTest::addColumn<QList<int>>("xs"); // pressed at the first, dragged through the others
    QTest::addColumn<QList<qint64>>("seeks");
    // 400 pixels at 125 ms each are 50'000.
    QTest::newRow("a click, the whole show")
            << 0 << 0 << "figures" << QList<int> { 400 } << QList<qint64> { 50'000 };
    QTest::newRow("a click on the ruler")
            << 0 << 0 << "ruler" << QList<int> { 160 } << QList<qint64> { 20'000 };
    // 15.625 ms a pixel from 50 s: 64 pixels make a second.
    QTest::newRow("a click, zoomed and scrolled")
            << 3 << 3200 << "figures" << QList<int> { 64 } << QList<qint64> { 51'000 };
    // The second 128 asks for the same moment again and gives no further seek, so four positions
    // lead to three.
    QTest::newRow("a drag, each moment once")
            << 3 << 3200 << "figures" << QList<int> { 64, 128, 128, 192 }
            << QList<qint64> { 51'000, 52'000, 53'000 };
    // 700 * 125 is 87'500. Pixel 900 lies outside the window and is held to the last moment, one
    // millisecond before the end.
    QTest::newRow("a drag past the end")
            << 0 << 0 << "figures" << QList<int> { 700, 900 } << QList<qint64> { 87'500, 99'999 };
    // 8 * 125 is 1000, and a position left of the window is held to 0.
    QTest::newRow("a drag back before the start")
            << 0 << 0 << "ruler" << QList<int> { 8, -20 } << QList<qint64> { 1000, 0 };
}

void TestShowTimeline::clicksAndDragsSeek()
{
    QFETCH(int, zoomIns);
    QFETCH(int, scrollValue);
    QFETCH(QString, lane);
    QFETCH(QList<int>, xs);
    QFETCH(QList<qint64>, seeks);
    Fixture fixture;
    QVERIFY(fixture.ready());
    ShowTimeline *timeline = fixture.timeline;
    fixture.zoomIn(zoomIns);
    // Has to follow the zoom: with the whole show in view the bar's maximum is 0 and it would not
    // take 3200.
    fixture.scrollBar()->setValue(scrollValue);
    QSignalSpy spy(timeline, &ShowTimeline::seekRequested);
    // The ruler is on top, the figures under it, the scroll bar at the bottom: low enough for
    // the list's rows to show above.
    QVERIFY(timeline->sizeHint().height() <= 80);
    // The figures' lane is found from the scroll bar upwards, the ruler's from the top down.
    const int y = lane == QLatin1String("ruler") ? 4 : fixture.scrollBar()->y() - 6;
    sendMouse(timeline, QEvent::MouseButtonPress, QPoint(xs.first(), y), Qt::LeftButton);
    for (const int x : xs.mid(1))
        sendMouse(timeline, QEvent::MouseMove, QPoint(x, y), Qt::LeftButton);
    // The release is at the last position and must add no seek of its own, or the lists would
    // differ in length.
    sendMouse(timeline, QEvent::MouseButtonRelease, QPoint(xs.last(), y), Qt::NoButton);
    QList<qint64> seen;
    // The argument is taken out as std::int64_t and stored as qint64 to compare with the column;
    // on some platforms these are two different types, long and long long.
    for (const QList<QVariant> &seek : spy)
        seen << seek[0].value<std::int64_t>();
    QCOMPARE(seen, seeks);
    // A move without the button seeks nothing.
    sendMouse(timeline, QEvent::MouseMove, QPoint(300, y), Qt::NoButton);
    QCOMPARE(spy.size(), seeks.size());
}

void TestShowTimeline::tipsNameTheFigureUnderTheMouse_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("lane");
    QTest::addColumn<QString>("tip"); // empty: none
    // Pixel 80 is at 10'000 ms, in the middle of A.
    QTest::newRow("the first figure") << 80 << "figures"
                                      << "A\nfrom 0:00.000 to 0:20.000";
    // Z plays nothing: the moment is B's.
    QTest::newRow("where one that plays nothing stands") << 160 << "figures"
                                                         << "B\nfrom 0:20.000 to 1:00.000";
    QTest::newRow("the last moment") << Width - 1 << "figures"
                                     << "C\nfrom 1:00.000 to 1:40.000";
    QTest::newRow("the ruler") << 80 << "ruler"
                               << "";
}

void TestShowTimeline::tipsNameTheFigureUnderTheMouse()
{
    QFETCH(int, x);
    QFETCH(QString, lane);
    QFETCH(QString, tip);
    Fixture fixture;
    QVERIFY(fixture.ready());
    ShowTimeline *timeline = fixture.timeline;
    const QPoint at(x, lane == QLatin1String("ruler") ? 4 : fixture.scrollBar()->y() - 6);
    // Sent directly, so the test need not rest the mouse and wait for the system's delay.
    QHelpEvent hover(QEvent::ToolTip, at, timeline->mapToGlobal(at));
    QCoreApplication::sendEvent(timeline, &hover);
    if (tip.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
        return;
    }
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
    // The tip belongs to the whole application, and the row for the ruler checks that none is
    // visible, so this one has to be gone first.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestShowTimeline::keysSeekFigureByFigure_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("seek"); // -1: none
    QTest::newRow("Home") << qint64(70'000) << int(Qt::Key_Home) << qint64(0);
    // End goes to the start of the last figure, 60'000, and not to the end of the show.
    QTest::newRow("End: the last figure") << qint64(5000) << int(Qt::Key_End) << qint64(60'000);
    QTest::newRow("Right over the one that plays nothing")
            << qint64(5000) << int(Qt::Key_Right) << qint64(20'000);
    QTest::newRow("Right, nothing after the last")
            << qint64(70'000) << int(Qt::Key_Right) << qint64(-1);
    // 30'000 lies in B. Left passes over both B's own start and Z, which share 20'000, and goes to
    // the start of A.
    QTest::newRow("Left over the one that plays nothing")
            << qint64(30'000) << int(Qt::Key_Left) << qint64(0);
    QTest::newRow("Left from the first") << qint64(5000) << int(Qt::Key_Left) << qint64(0);
    // With no position, Right acts as it would from within the first figure.
    QTest::newRow("Right while nothing plays")
            << qint64(-1) << int(Qt::Key_Right) << qint64(20'000);
}

void TestShowTimeline::keysSeekFigureByFigure()
{
    QFETCH(qint64, position);
    QFETCH(int, key);
    QFETCH(qint64, seek);
    Fixture fixture;
    QVERIFY(fixture.ready());
    ShowTimeline *timeline = fixture.timeline;
    // Each target is 5 s or more from the position, so a view this narrow has to move to show it.
    fixture.zoomIn(6); // 1.5 s in view
    timeline->setPosition(position);
    QSignalSpy spy(timeline, &ShowTimeline::seekRequested);
    QTest::keyClick(timeline, Qt::Key(key));
    QCOMPARE(spy.size(), seek < 0 ? 0 : 1);
    if (seek >= 0) {
        QCOMPARE(spy[0][0].value<std::int64_t>(), seek);
        // The view shows where the keys went.
        QVERIFY(timeline->scale().isInView(seek));
    }
}

void TestShowTimeline::screenReadersReadThePosition()
{
    Fixture fixture;
    QVERIFY(fixture.ready());
    ShowTimeline *timeline = fixture.timeline;
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(timeline);
    QVERIFY(slider);
    QCOMPARE(slider->role(), QAccessible::Slider);
    QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Timeline"));
    QAccessibleValueInterface *value = slider->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toLongLong(), qlonglong(0));
    // The length of the show, one more than the last moment a click can seek to, 99'999.
    QCOMPARE(value->maximumValue().toLongLong(), qlonglong(100'000));
    // Reads 0 while nothing plays, so only the text tells this from a play at the very start.
    QCOMPARE(value->currentValue().toLongLong(), qlonglong(0));
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("Not playing"));
    // The scroll bar under it has a name too.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(fixture.scrollBar());
    QVERIFY(!bar->text(QAccessible::Name).isEmpty());

    timeline->setPosition(61'500);
    QCOMPARE(value->currentValue().toLongLong(), qlonglong(61'500));
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("1:01.500 of 1:40.000"));
    // Setting the value asks to play from there, as a click does.
    QSignalSpy seeks(timeline, &ShowTimeline::seekRequested);
    // The request goes out as a signal, the same one that clicks and keys send.
    value->setCurrentValue(qlonglong(42'000));
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks[0][0].value<std::int64_t>(), std::int64_t(42'000));
}

// Makes the application object the widgets need and runs the slots. The class has Q_OBJECT in a
// source file, so its moc file must be included below it.
QTEST_MAIN(TestShowTimeline)
#include "tst_showtimeline.moc"

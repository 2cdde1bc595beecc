/*
 * Checks loop, preview speed, pause and step, and the label that reports them on the picture.
 * Settings are made before Test is clicked, through the menu's actions or Ctrl+L, while Space, the
 * arrow keys and Escape are sent during playback. The label is read from both the controls and the
 * picture, and is also compared pixel by pixel in grabs of the window. Most figures use very long
 * steps so that the step number changes only by key, while one uses 1 ms steps to test how often
 * the label is updated.
 */
#include "display/lamplayer.h"
#include "playback/playbackcontrols.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"
#include "tests/support/lampgeometry.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>

// Loop, speed, pause and step as the user reaches them (the picture's menu, its shortcut and the
// keys let through while a figure plays), and the label they show on the picture.
class TestPlaybackControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuOffersLoopAndExclusiveSpeeds();
    void labelShowsWhatIsHappening_data();
    void labelShowsWhatIsHappening();
    void labelIsAbsentWhenNothingPlays_data();
    void labelIsAbsentWhenNothingPlays();
    void labelLeavesEveryOtherPixelAlone();
    void labelFollowsAFastFigureAtAReadablePace();
    void speedLeavesTheFigureAlone();

private:
    void enterFigure(int frames, int delay, const QStringList &order);
    // Sends the key to whichever widget has the focus, so a focused widget must exist.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QString label() const;
    // The client area as the window shows it.
    QImage shownClient() const;
    // The label's corner in the client area.
    QRect labelAreaInClient() const;

    FormFixture window;
    DesignerView *form = nullptr;
    // Fetched anew in init because it comes from that test's form, so it must not be used after
    // cleanup closes the window.
    PlaybackControls *controls = nullptr;
};

void TestPlaybackControls::init()
{
    QVERIFY(window.open(true));
    form = window.form();
    controls = form->playbackControls();
    QVERIFY(controls);
}

void TestPlaybackControls::cleanup()
{
    // Collected before closing and checked last, so the window is closed even when the check
    // fails.
    const QStringList boxes = window.boxes();
    window.close();
    form = nullptr;
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
}

void TestPlaybackControls::enterFigure(int frames, int delay, const QStringList &order)
{
    form->Edit1->setText(QString::number(frames));
    form->Edit2->setText(QString::number(delay));
    const auto fields = blinkOrderFields(*form);
    // Unused slots get "8", which is no LED, so they add no steps.
    for (int slot = 0; slot < 8; ++slot)
        fields[slot]->setText(order.value(slot, "8"));
}

void TestPlaybackControls::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QString TestPlaybackControls::label() const
{
    // What the controls say and what the picture was told to show are the same.
    const QString text = controls->labelText();
    // The marker matches no expected label, so a disagreement between the two sources fails
    // whichever comparison the caller makes.
    return text == form->PaintBox1->playbackLabel() ? text : QStringLiteral("<differs>");
}

QImage TestPlaybackControls::shownClient() const
{
    // A fixed format makes pixels of separate grabs directly comparable.
    return form->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect TestPlaybackControls::labelAreaInClient() const
{
    const QRect area = LampLayer::playbackLabelArea();
    // The label area is given in the picture's coordinates and has to be moved to those of the
    // client widget, which the grabs use.
    return QRect(form->PaintBox1->mapTo(form->widget(), area.topLeft()), area.size());
}

void TestPlaybackControls::menuOffersLoopAndExclusiveSpeeds()
{
    QAction *loop = controls->loopAction();
    QVERIFY(form->pictureMenu()->actions().contains(loop));
    QVERIFY(loop->isCheckable());
    QVERIFY(!loop->isChecked());
    QCOMPARE(loop->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    press(Qt::Key_L, Qt::ControlModifier);
    QVERIFY(loop->isChecked());

    QStringList names;
    QStringList checked;
    for (const QAction *speed : controls->speedActions()) {
        QVERIFY(speed->isCheckable());
        names << speed->text();
        if (speed->isChecked())
            checked << speed->text();
    }
    // The other tests pick speeds by position in this list: 0 is ×1/8, 1 is ×1/4, 3 is the
    // starting ×1, 4 is ×2 and 5 is ×4.
    QCOMPARE(names, (QStringList { "×1/8", "×1/4", "×1/2", "×1", "×2", "×4" }));
    QCOMPARE(checked, QStringList { "×1" });
    // The speeds sit in a submenu of the picture's menu.
    const QList<QAction *> entries = form->pictureMenu()->actions();
    const auto speedEntry = std::find_if(entries.begin(), entries.end(), [](const QAction *action) {
        return action->text() == "Preview speed";
    });
    QVERIFY(speedEntry != entries.end());
    const QAction *entry = *speedEntry;
    QVERIFY(entry->menu());
    // The submenu must hold the very same action objects, as lists of pointers are compared here,
    // not texts.
    QCOMPARE(entry->menu()->actions(), controls->speedActions());

    // Two speeds are chosen in a row; only the last may stay checked.
    controls->speedActions().at(1)->trigger();
    controls->speedActions().at(5)->trigger();
    checked.clear();
    for (const QAction *speed : controls->speedActions()) {
        if (speed->isChecked())
            checked << speed->text();
    }
    QCOMPARE(checked, QStringList { "×4" });
}

void TestPlaybackControls::labelShowsWhatIsHappening_data()
{
    QTest::addColumn<int>("speed"); // of the menu's speeds
    QTest::addColumn<bool>("loop");
    // Each int holds a key together with its modifiers, so a row can list Ctrl+L next to plain
    // keys.
    QTest::addColumn<QList<int>>("keys"); // pressed while the figure plays
    QTest::addColumn<QString>("expected");

    const QList<int> none;
    const int space = Qt::Key_Space;
    const int right = Qt::Key_Right;
    const int left = Qt::Key_Left;
    // The figure has one round of two LEDs with two steps each, dark then lit, which gives 1 × 2 ×
    // 2 = 4 steps. Speed ×1 is left out of the label, and so is the loop sign when loop is off.
    QTest::newRow("playing at ×1") << 3 << false << none << "▶ 1/4";
    QTest::newRow("slow motion, looping") << 1 << true << none << "▶ 1/4 ×1/4 ⟳";
    QTest::newRow("paused") << 3 << false << QList { space } << "⏸ 1/4";
    QTest::newRow("paused and two steps forward")
            << 3 << false << QList { space, right, right } << "⏸ 3/4";
    QTest::newRow("and one back") << 3 << false << QList { space, right, right, left } << "⏸ 2/4";
    QTest::newRow("steps only while paused") << 3 << false << QList { right, right } << "▶ 1/4";
    // Pausing at step 1 and stepping four times gives 2, 3, 4 and then 1 again, because looping
    // wraps round to the next round.
    QTest::newRow("fast preview, looping, stepped into the next round")
            << 5 << true << QList { space, right, right, right, right } << "⏸ 1/4 ×4 ⟳";
    // Space pauses at step 1, Right moves to 2, and the second Space resumes from there, not from
    // the start.
    QTest::newRow("paused and resumed")
            << 0 << false << QList { space, right, space } << "▶ 2/4 ×1/8";
    QTest::newRow("Ctrl+L is ignored while playing")
            << 3 << false << QList { (Qt::CTRL | Qt::Key_L).toCombined() } << "▶ 1/4";
}

void TestPlaybackControls::labelShowsWhatIsHappening()
{
    QFETCH(int, speed);
    QFETCH(bool, loop);
    QFETCH(QList<int>, keys);
    QFETCH(QString, expected);

    // Long steps, so that nothing moves on by itself during the test.
    enterFigure(1, 60000, { "5", "7" });
    // Speed and loop are set before the click, since Ctrl+L is ignored once the figure plays.
    controls->speedActions().at(speed)->trigger();
    if (loop)
        press(Qt::Key_L, Qt::ControlModifier);
    // Choosing a speed or loop alone shows nothing; the label appears only with playback.
    QCOMPARE(label(), QString());

    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());
    for (const int key : keys)
        press(Qt::Key(key & ~Qt::KeyboardModifierMask),
              Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(label(), expected);
    // For the Ctrl+L row this shows that loop itself stayed off, not just that the label left it
    // out.
    QCOMPARE(controls->loopAction()->isChecked(), loop);

    press(Qt::Key_Escape);
    QVERIFY(!form->isPlaying());
    QCOMPARE(label(), QString());
}

void TestPlaybackControls::labelIsAbsentWhenNothingPlays_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("no frames") << 0 << 100 << QStringList { "5" };
    QTest::newRow("no LED") << 3 << 100 << QStringList {};
    // With a delay of 0 there is nothing to wait for, so playback must leave no label behind.
    QTest::newRow("instant, over at once") << 3 << 0 << QStringList { "5", "7" };
    QTest::newRow("a short figure, once over") << 1 << 10 << QStringList { "5" };
}

void TestPlaybackControls::labelIsAbsentWhenNothingPlays()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(QStringList, order);

    enterFigure(frames, delay, order);
    // ×2 is a speed the label would mention, so an empty label also shows that the speed is not
    // displayed on its own.
    controls->speedActions().at(4)->trigger();
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form->isPlaying(), 10000);
    QCOMPARE(label(), QString());
    QCOMPARE(form->PaintBox1->playbackLabel(), QString());
}

// The label shows in its corner only, and once playback ends the window is as it was but for
// the lamps the figure drew.
void TestPlaybackControls::labelLeavesEveryOtherPixelAlone()
{
    enterFigure(1, 60000, { "5", "7" });
    // The focus frame is part of the grab, so without this the first image would differ from the
    // later ones around the button.
    form->Test->setFocus(); // where the click puts it
    const QImage before = shownClient();
    const QRect area = labelAreaInClient();
    // If the corner lay partly outside the grab, the loop below could miss label pixels.
    QVERIFY(QRect(QPoint(0, 0), before.size()).contains(area));

    QTest::mouseClick(form->Test, Qt::LeftButton);
    // Pausing holds the step and the label still while the window is grabbed.
    press(Qt::Key_Space);
    QCOMPARE(label(), QString("⏸ 1/4"));
    const QImage paused = shownClient();
    press(Qt::Key_Escape);
    QVERIFY(!form->isPlaying());
    const QImage after = shownClient();

    const QRect lamp5 = QRect(form->PaintBox1->mapTo(form->widget(), lampCorner(5)),
                              QSize(LampSize, LampSize))
                                .adjusted(-1, -1, 1, 1);
    int labelPixels = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QPoint point(x, y);
            if (lamp5.contains(point))
                continue; // the first step drew L5 dark
            const QString where = QStringLiteral("%1,%2").arg(x).arg(y);
            QVERIFY2(after.pixel(point) == before.pixel(point), qPrintable(where + " after"));
            // Adds 1 for each changed pixel in the corner. Outside it, the paused window must
            // match the one before playback exactly.
            if (area.contains(point))
                labelPixels += paused.pixel(point) != before.pixel(point);
            else
                QVERIFY2(paused.pixel(point) == before.pixel(point), qPrintable(where + " paused"));
        }
    }
    // Guards against an empty pass: if the label were never painted, the comparisons above would
    // still succeed.
    QVERIFY2(labelPixels > 50, qPrintable(QString::number(labelPixels)));
    QCOMPARE(form->PaintBox1->lampColourAt(lampCentre(5)), QColor(Qt::black));
}

// At 1 ms steps the step number changes a thousand times a second; the label follows it, but
// no faster than it can be read, and a pause still shows at once.
void TestPlaybackControls::labelFollowsAFastFigureAtAReadablePace()
{
    // A round has 100 × 8 × 2 = 1600 steps, about 1.6 seconds at 1 ms, and looping keeps it going
    // if the machine is slow to watch it.
    enterFigure(100, 1, { "0", "1", "2", "3", "4", "5", "6", "7" });
    press(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());

    QStringList shown;
    QElapsedTimer watched;
    watched.start();
    while (!watched.hasExpired(400)) {
        // Lets timers and painting run; without it playback would stand still during the loop.
        QTest::qWait(1);
        const QString now = form->PaintBox1->playbackLabel();
        // Only changes are recorded, so the list's length counts label updates and not polls.
        if (shown.isEmpty() || shown.last() != now)
            shown << now;
    }
    const qint64 watchedMs = watched.elapsed();
    QVERIFY2(shown.size() >= 2, qPrintable(shown.join('|')));
    // The limit uses the time really spent, so a slow machine is allowed more labels. The 2 covers
    // the first label and one on the edge of an interval: if the interval were 100 ms, 400 ms
    // would allow 4 + 2 = 6.
    QVERIFY2(shown.size() <= watchedMs / PlaybackControls::ProgressIntervalMs + 2,
             qPrintable(QStringLiteral("%1 labels in %2 ms").arg(shown.size()).arg(watchedMs)));

    press(Qt::Key_Space);
    // U+23F8 is the pause sign. Only the start is compared, as the step reached is not
    // predictable. label() also demands that the picture already shows the same text, so the pause
    // may not wait for the next interval.
    QVERIFY(label().startsWith(QChar(0x23F8)));
    press(Qt::Key_Escape);
    QCOMPARE(label(), QString());
}

// The preview's speed is the preview's alone: the figure, what Save writes and the tooltip
// stay as they are.
void TestPlaybackControls::speedLeavesTheFigureAlone()
{
    enterFigure(2, 100, { "5", "7" });
    const FigureState figure = form->figure();
    const QString tooltip = form->Test->toolTip();

    controls->speedActions().at(0)->trigger();
    press(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(form->Test, Qt::LeftButton);
    // Two rounds of two LEDs with two steps each make 2 × 2 × 2 = 8 steps. The second 1/8 is the
    // speed.
    QCOMPARE(label(), QString("▶ 1/8 ×1/8 ⟳"));
    press(Qt::Key_Escape);

    QCOMPARE(form->figure(), figure);
    QCOMPARE(form->Test->toolTip(), tooltip);
    // The slower preview must not be written back as a longer delay: the field keeps 100.
    QCOMPARE(form->Edit2->text(), QString("100"));
}

QTEST_MAIN(TestPlaybackControls)
#include "tst_playbackcontrols.moc"

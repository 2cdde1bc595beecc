/*
 * Checks animation export from the window in two ways: pixel by pixel against what the window
 * draws, and through the keyboard and dialogs as a user would go. The tests share one window,
 * opened before each data row and closed after it. Ctrl+E blocks inside the dialogs' own event
 * loops, so whatever must happen meanwhile runs from timers started before the key press:
 * pressCtrlE() answers the file dialog that way, and exportLongFigure() adds a second timer that
 * watches the progress dialog. The results are then read from a temporary folder and from the
 * texts of the error and notice boxes.
 */
#include "controls/picturebox.h"
#include "display/lamplayer.h"
#include "display/ledlamp.h"
#include "model/playschedule.h"
#include "tests/support/animationfixture.h"
#include "tests/support/formfixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QTimer>
#include <limits>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// The longest figure an animation may hold: every LED dark and lit in each of 6,250 frames.
constexpr int LongFigureFrames = 100'000;

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    // The widget does not own the filter. Qt drops a filter when it is destroyed, so a counter may
    // live on the stack of one test.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint event and 0 for another. Returning false passes the
        // event on, so the widget still paints.
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// Ctrl+E in the window, and a frame of the animation against the window at the same moment of
// the same playback: the window's own lamp layer is given the steps up to that moment, as the
// player would draw them.
class TestAnimationWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameIsTheWindowAtThatMoment_data();
    void frameIsTheWindowAtThatMoment();
    void ctrlEAsksWhereAndExportsTheFigure_data();
    void ctrlEAsksWhereAndExportsTheFigure();
    void cancellingTheDialogExportsNothing();
    void longExportShowsProgressAndTheWindowAnswers();
    void cancelledExportLeavesTheOlderFile_data();
    void cancelledExportLeavesTheOlderFile();

private:
    void showStepsUpTo(const FigureState &figure, std::int64_t last);
    void enterFigure(const QString &frames, const QString &delay, const QString &firstLed);
    // Presses Ctrl+E and lets `answer` work the file dialog that opens.
    void pressCtrlE(const std::function<void(QFileDialog *)> &answer);
    // Enters the long figure, presses Ctrl+E, answers `path` and returns once the export has
    // ended; `tick` is called every few milliseconds meanwhile, given the progress dialog once
    // there is one.
    void exportLongFigure(const QString &path, const std::function<void(QProgressDialog *)> &tick);

    FormFixture window;
    // Set by init() and null again after cleanup(), so it may be used only inside a test.
    DesignerView *form = nullptr;
};

void TestAnimationWindow::init()
{
    // The window must be active, since the tests send it key presses. If this fails, Qt Test does
    // not run the test function, which would otherwise use a null form.
    QVERIFY(window.open(true));
    form = window.form();
}

void TestAnimationWindow::cleanup()
{
    window.close();
    form = nullptr;
}

void TestAnimationWindow::showStepsUpTo(const FigureState &figure, std::int64_t last)
{
    // Draws the steps at once, without waiting for the delays. `last` is included: 5 draws the six
    // steps 0 to 5.
    const PlaySchedule schedule = schedulePlayback(figure);
    for (std::int64_t i = 0; i <= last; ++i) {
        const PlayStep step = schedule.step(i);
        // The order matters: a later step of the same LED draws into the same rectangle and
        // replaces the earlier one, so the layer ends as it stands at step `last`.
        form->PaintBox1->DrawLamp(lampRectOf(step.led), lampColourOf(step.led, step.lit));
    }
}

void TestAnimationWindow::frameIsTheWindowAtThatMoment_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("frame");

    for (const QString &suffix : { QStringLiteral(".webp"), QStringLiteral(".gif") }) {
        // The figure gives 32 frames, 16 to a pass: 0 is the first, 5 lies within the first pass,
        // 17 in the second, and 31 is the last.
        for (const int frame : { 0, 5, 17, 31 })
            QTest::addRow("%s frame %d", qPrintable(suffix), frame) << suffix << frame;
    }
}

void TestAnimationWindow::frameIsTheWindowAtThatMoment()
{
    QFETCH(QString, suffix);
    QFETCH(int, frame);

    // 2 passes over 8 LEDs, each dark and then lit, make 2 * 8 * 2 = 32 frames, the size checked
    // below before a frame is picked by its index.
    const FigureState figure = figureOf(2, { 0, 5, 1, 2, 3, 4, 7, 6 }, 100);
    const ExportedAnimation exported = exportAndDecode(figure, suffix);
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QCOMPARE(exported.decoded.frames.size(), 32);
    // Both images are brought to the same format, so that pixel() gives values which can be
    // compared directly.
    const QImage animation = exported.decoded.frames[frame].convertToFormat(QImage::Format_RGB32);

    // Frame n of the animation belongs to step n of the schedule, so the frame number serves as
    // the last step to draw.
    showStepsUpTo(figure, frame);
    QWidget *client = form->widget();
    const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Where a picture pixel shows in the window's client area.
    const QPoint pictureOrigin = form->Tree->pos();
    const QPoint layerOrigin = form->PaintBox1->pos();

    // Each lamp square with a margin round it, as the window shows it; controls cover the
    // rest of the picture.
    for (const LampOnPicture &lamp : Lamps) {
        // 11 pixels on each side of the centre and the centre itself make 23. A centre at x = 100
        // gives 89 to 111, both included, as QRect::right() is the last column inside.
        const QRect around(lamp.centre - QPoint(11, 11), QSize(23, 23));
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                // From picture to client coordinates; taking off the layer's origin then gives the
                // layer's own coordinates. Within the loop this point hides the widget of the same
                // name.
                const QPoint client = QPoint(x, y) + pictureOrigin;
                // Alpha 0 means that the layer has drawn no lamp there, so the picture shows
                // through.
                const bool onLamp = form->PaintBox1->lampColourAt(client - layerOrigin).alpha()
                                    != 0;
                // The GIF's picture has fewer colours; its lamps are exact.
                if (suffix == QLatin1String(".gif") && !onLamp)
                    continue;
                QVERIFY2(animation.pixel(x, y) == shown.pixel(client),
                         qPrintable(QStringLiteral("picture pixel %1,%2").arg(x).arg(y)));
            }
        }
    }
    // The GIF's reduced colours rule out an exact match of the whole picture, which the rest of
    // the test asks for.
    if (suffix == QLatin1String(".gif"))
        return;

    // The whole picture with the window's lamp layer over it, where the window puts it.
    QImage composed = treePicture().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&composed);
    // The empty region stands for the whole widget. Empty render flags leave out the widget's
    // background, which would otherwise cover the picture wherever there is no lamp.
    form->PaintBox1->render(&painter, layerOrigin - pictureOrigin, QRegion(),
                            QWidget::RenderFlags());
    // Painting has to be finished before the image is compared.
    painter.end();
    QVERIFY(composed == animation);
}

void TestAnimationWindow::enterFigure(const QString &frames, const QString &delay,
                                      const QString &firstLed)
{
    // Has to come first, as it would overwrite the texts set below. An 8 in the blink order names
    // no LED, so only `firstLed` plays: 2 frames of one LED give 2 * 1 * 2 = 4 animation frames.
    QTest::mouseClick(form->Button1, Qt::LeftButton); // every field 8
    form->BL1->setText(firstLed);
    form->Edit1->setText(frames);
    form->Edit2->setText(delay);
}

void TestAnimationWindow::pressCtrlE(const std::function<void(QFileDialog *)> &answer)
{
    bool answered = false;
    QTimer poll;
    // The key press below does not return while the dialog is open, so the dialog is answered from
    // this timer, which its event loop keeps running. The references stay valid because the timer
    // is destroyed together with the locals.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Ticks come before the dialog opens and may still come after it was answered; both are
        // passed over.
        if (!dialog || answered)
            return;
        // Set before the call, because `answer` may let events run, and another tick would then
        // answer the same dialog twice.
        answered = true;
        answer(dialog);
    });
    poll.start(10);
    QTest::keyClick(form->window(), Qt::Key_E, Qt::ControlModifier);
    // Reached only when the key press has been handled, dialogs included, so a false here means
    // that none was ever answered.
    QVERIFY2(answered, "no file dialog");
}

void TestAnimationWindow::ctrlEAsksWhereAndExportsTheFigure_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("fileType"); // in the dialog's list: GIF, then WebP
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("written"); // empty when nothing may be written
    // In this column and the next, %1 stands for the full path, which the test fills in as the
    // temporary folder is new for each row.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("notice");

    QTest::newRow("GIF, its suffix added") << "red" << 0 << "200"
                                           << "red.gif"
                                           << ""
                                           << "";
    QTest::newRow("WebP, its suffix added") << "red" << 1 << "200"
                                            << "red.webp"
                                            << ""
                                            << "";
    // The typed suffix wins over the list, which still stands at GIF.
    QTest::newRow("WebP, typed") << "red.webp" << 0 << "200"
                                 << "red.webp"
                                 << ""
                                 << "";
    // 5 ms is below the 20 ms a GIF frame lasts at least, so the file is written and a notice
    // appears, but no error box.
    QTest::newRow("too fast for a GIF") << "red.gif" << 0 << "5"
                                        << "red.gif"
                                        << ""
                                        << "%1: frames shorter than 20 ms last 20 ms in a GIF, so "
                                           "the animation runs slower than the figure.";
    // An unknown suffix is refused rather than completed: no red.png.gif may appear, and the
    // message names the path as typed.
    QTest::newRow("another suffix") << "red.png" << 0 << "200"
                                    << ""
                                    << "Cannot export %1: the file name must end in .gif or .webp."
                                    << "";
}

void TestAnimationWindow::ctrlEAsksWhereAndExportsTheFigure()
{
    QFETCH(QString, typed);
    QFETCH(int, fileType);
    QFETCH(QString, delay);
    QFETCH(QString, written);
    QFETCH(QString, box);
    QFETCH(QString, notice);

    QTemporaryDir dir;
    enterFigure(QStringLiteral("2"), delay, QStringLiteral("5"));
    pressCtrlE([&](QFileDialog *dialog) {
        // These object names belong to the widgets of Qt's own file dialog, so the test needs that
        // dialog and not the platform's.
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        // One Down key for each step in the list. Keys are used because a combo box emits
        // activated() for a user's choice, not for setCurrentIndex().
        for (int step = 0; step < fileType; ++step)
            QTest::keyClick(types, Qt::Key_Down);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(dir.filePath(typed));
        // QFileDialog makes accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so the file dialog's own checks still run.
        static_cast<QDialog *>(dialog)->accept(); // as OK does
    });

    // A refused export has no written name, so its message is expected to carry the typed one.
    const QString path = dir.filePath(written.isEmpty() ? typed : written);
    QCOMPARE(window.boxes(), box.isEmpty() ? QStringList() : QStringList { box.arg(path) });
    QCOMPARE(window.notices(), notice.isEmpty() ? QStringList() : QStringList { notice.arg(path) });
    // The whole listing is compared, so a second file or one under another name fails too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             written.isEmpty() ? QStringList() : QStringList { written });
    if (written.isEmpty())
        return;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const DecodedAnimation animation = decodeAnimation(file.readAll());
    QVERIFY2(animation.error.isEmpty(), qPrintable(animation.error));
    QCOMPARE(animation.frames.size(), 4); // LED 5 dark and lit, twice
}

void TestAnimationWindow::cancellingTheDialogExportsNothing()
{
    QTemporaryDir dir;
    enterFigure(QStringLiteral("2"), QStringLiteral("200"), QStringLiteral("5"));
    pressCtrlE([&](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // A name is filled in first, to show that it is the rejection and not an empty field that
        // stops the export.
        name->setText(dir.filePath("red.gif"));
        dialog->reject();
    });
    QVERIFY(window.boxes().isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestAnimationWindow::exportLongFigure(const QString &path,
                                           const std::function<void(QProgressDialog *)> &tick)
{
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    int led = 0;
    // The fields get 0 to 7 in order, so each pass has 8 LEDs dark and lit, 16 animation frames;
    // 100,000 / 16 = 6,250 passes reach the full length.
    for (QLineEdit *field : blinkOrderFields(*form))
        field->setText(QString::number(led++));
    form->Edit1->setText(QString::number(LongFigureFrames / 16));
    // The shortest delay that brings no notice about slow GIFs; the callers expect none.
    form->Edit2->setText(QStringLiteral("20"));

    // Turns null when the dialog is deleted, so a late tick is not handed a dangling pointer.
    QPointer<QProgressDialog> progress;
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, this, [&] {
        if (!progress)
            progress = form->findChild<QProgressDialog *>();
        tick(progress);
    });
    // Has to run before pressCtrlE(), which returns only after the export. Ticks during the file
    // dialog therefore pass a null progress dialog.
    ticks.start(2);
    pressCtrlE([&](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        // Naming the base class skips QFileDialog::accept() and with it the question about
        // replacing an existing file, which would open another modal box.
        dialog->QDialog::accept(); // as OK does once the user agreed to replace the file
    });
}

void TestAnimationWindow::longExportShowsProgressAndTheWindowAnswers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.gif"));
    // Counts on the client widget, the same one that each tick asks to repaint.
    const PaintCounter paints(form->widget());
    int paintsBefore = -1;
    QList<int> values;
    bool windowModal = false;
    bool shown = false;
    int fileDialogs = 0;
    // Not valid until the first tick that sees the progress dialog, so it also tells whether the
    // setup below is done.
    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;

    exportLongFigure(path, [&](QProgressDialog *progress) {
        if (!progress)
            return;
        if (!sinceTick.isValid()) {
            windowModal = progress->windowModality() == Qt::WindowModal;
            progress->setMinimumDuration(0); // shows at once, not after seconds
            // The progress bar is watched because QProgressDialog has no signal of its own for a
            // changed value.
            connect(progress->findChild<QProgressBar *>(), &QProgressBar::valueChanged, this,
                    [&](int value) { values << value; });
            paintsBefore = paints.count;
            // Reset_Fig and another export, as a user might press them: neither may act.
            QTimer::singleShot(0, form->window(), [this] {
                // A timer of 0 ms delivers the two presses from the event loop, not from within
                // this tick.
                QTest::mouseClick(form->Button1, Qt::LeftButton);
                QTest::keyClick(form->window(), Qt::Key_E, Qt::ControlModifier);
            });
            sinceTick.start();
            return;
        }
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
        shown |= progress->isVisible();
        // The dialog that started the export is gone before there is a progress dialog, so one
        // found here comes from the second Ctrl+E. It is closed so that a failing run does not
        // hang.
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            ++fileDialogs;
            dialog->reject();
        }
        // Only asks for a repaint. The paint event arrives when the event loop gets its turn, so
        // the count grows only if the export lets it run.
        form->widget()->update();
    });

    QVERIFY2(sinceTick.isValid(), "no progress dialog");
    QVERIFY(windowModal);
    QVERIFY(shown);
    // Also makes sure that last() below has a value to return.
    QVERIFY2(values.size() >= 3, "the progress did not advance step by step");
    // Equal neighbours are allowed, a step back is not.
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QCOMPARE(values.last(), LongFigureFrames);
    QVERIFY2(paints.count > paintsBefore, "the window did not repaint during the export");
    // The window kept answering; the bound only catches a window frozen for the whole export.
    qInfo("longest gap between the ticks: %lld ms", longestGapMs);
    QVERIFY(longestGapMs < 2000);

    QCOMPARE(fileDialogs, 0);
    QCOMPARE(form->Edit1->text(), QString::number(LongFigureFrames / 16)); // no Reset_Fig
    QCOMPARE(window.boxes(), QStringList());
    QCOMPARE(window.notices(), QStringList());
    // Hidden files are listed too, so a scratch file whose name begins with a dot would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "long.gif" });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The signature is enough here; decoding is left to the tests with short figures.
    QCOMPARE(file.read(6), QByteArray("GIF89a"));
}

void TestAnimationWindow::cancelledExportLeavesTheOlderFile_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("escape"); // on the window before the dialog shows, else Cancel

    for (const QString &suffix : { QStringLiteral(".webp"), QStringLiteral(".gif") }) {
        const QByteArray f = suffix.toUtf8();
        QTest::newRow(f + ", the dialog's Cancel") << suffix << false;
        QTest::newRow(f + ", Escape before the dialog shows") << suffix << true;
    }
}

void TestAnimationWindow::cancelledExportLeavesTheOlderFile()
{
    QFETCH(QString, suffix);
    QFETCH(bool, escape);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long") + suffix);
    {
        // The inner block closes the file, and so writes it out, before the export meets it.
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older animation");
    }
    // -1 until the export is cancelled, which also keeps later ticks from cancelling twice.
    int cancelledAt = -1;
    bool hidden = false;
    exportLongFigure(path, [&](QProgressDialog *progress) {
        if (!progress || cancelledAt >= 0)
            return;
        // Shown at once for Cancel; for Escape, never shown, however slow the machine makes
        // the export look to the dialog's estimate.
        progress->setMinimumDuration(escape ? std::numeric_limits<int>::max() : 0);
        // Waits until some frames are done and the dialog is in the state wanted: for Cancel it
        // must be visible, for Escape it must not be.
        if (progress->value() <= 0 || progress->isVisible() == escape)
            return;
        // Noted before the key or click, which may close the dialog and change both values.
        cancelledAt = progress->value();
        hidden = !progress->isVisible();
        if (escape)
            QTest::keyClick(form->window(), Qt::Key_Escape);
        else
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });

    QVERIFY2(cancelledAt > 0, "no progress to cancel");
    // At 100,000 the export would have been complete and nothing left to cancel.
    QVERIFY(cancelledAt < LongFigureFrames);
    QCOMPARE(hidden, escape);
    // Cancelling is the user's own choice, so neither box may report it.
    QCOMPARE(window.boxes(), QStringList());
    QCOMPARE(window.notices(), QStringList());
    // No scratch file either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QFileInfo(path).fileName() });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The same bytes as before: the older file was neither truncated nor partly overwritten.
    QCOMPARE(file.readAll(), QByteArray("older animation"));
}

// Creates a QApplication, which widgets need, and runs the private slots as tests.
QTEST_MAIN(TestAnimationWindow)
#include "tst_animationwindow.moc"

#include "app/picturebox.h"
#include "display/lamplayer.h"
#include "display/ledlamp.h"
#include "model/playschedule.h"
#include "tests/support/animationfixture.h"
#include "tests/support/formfixture.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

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

private:
    void showStepsUpTo(const FigureState &figure, std::int64_t last);
    void enterFigure(const QString &frames, const QString &delay, const QString &firstLed);
    // Presses Ctrl+E and lets `answer` work the file dialog that opens.
    void pressCtrlE(const std::function<void(QFileDialog *)> &answer);

    FormFixture window;
    TForm1 *form = nullptr;
};

void TestAnimationWindow::init()
{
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
    const PlaySchedule schedule = schedulePlayback(figure);
    for (std::int64_t i = 0; i <= last; ++i) {
        const PlayStep step = schedule.step(i);
        form->PaintBox1->DrawLamp(lampRectOf(step.led), lampColourOf(step.led, step.lit));
    }
}

void TestAnimationWindow::frameIsTheWindowAtThatMoment_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("frame");

    for (const QString &suffix : { QStringLiteral(".webp"), QStringLiteral(".gif") }) {
        for (const int frame : { 0, 5, 17, 31 })
            QTest::addRow("%s frame %d", qPrintable(suffix), frame) << suffix << frame;
    }
}

void TestAnimationWindow::frameIsTheWindowAtThatMoment()
{
    QFETCH(QString, suffix);
    QFETCH(int, frame);

    const FigureState figure = figureOf({ 0, 5, 1, 2, 3, 4, 7, 6 }, 2, 100);
    const ExportedAnimation exported = exportAndDecode(figure, suffix);
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QCOMPARE(exported.decoded.frames.size(), 32);
    const QImage animation = exported.decoded.frames[frame].convertToFormat(QImage::Format_RGB32);

    showStepsUpTo(figure, frame);
    QWidget *client = form->widget();
    const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Where a picture pixel shows in the window's client area.
    const QPoint pictureOrigin = form->Tree->pos();
    const QPoint layerOrigin = form->PaintBox1->pos();

    // Each lamp square with a margin round it, as the window shows it; controls cover the
    // rest of the picture.
    for (const LampOnPicture &lamp : Lamps) {
        const QRect around(lamp.centre - QPoint(11, 11), QSize(23, 23));
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                const QPoint client = QPoint(x, y) + pictureOrigin;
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
    if (suffix == QLatin1String(".gif"))
        return;

    // The whole picture with the window's lamp layer over it, where the window puts it.
    QImage composed = treePicture().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&composed);
    form->PaintBox1->render(&painter, layerOrigin - pictureOrigin, QRegion(),
                            QWidget::RenderFlags());
    painter.end();
    QVERIFY(composed == animation);
}

void TestAnimationWindow::enterFigure(const QString &frames, const QString &delay,
                                      const QString &firstLed)
{
    QTest::mouseClick(form->Button1, Qt::LeftButton); // every field 8
    form->BL1->setText(firstLed);
    form->Edit1->setText(frames);
    form->Edit2->setText(delay);
}

void TestAnimationWindow::pressCtrlE(const std::function<void(QFileDialog *)> &answer)
{
    bool answered = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        answer(dialog);
    });
    poll.start(10);
    QTest::keyClick(form, Qt::Key_E, Qt::ControlModifier);
    QVERIFY2(answered, "no file dialog");
}

void TestAnimationWindow::ctrlEAsksWhereAndExportsTheFigure_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("fileType"); // in the dialog's list: GIF, then WebP
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("written"); // empty when nothing may be written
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
    QTest::newRow("WebP, typed") << "red.webp" << 0 << "200"
                                 << "red.webp"
                                 << ""
                                 << "";
    QTest::newRow("too fast for a GIF") << "red.gif" << 0 << "5"
                                        << "red.gif"
                                        << ""
                                        << "%1: frames shorter than 20 ms last 20 ms in a GIF, so "
                                           "the animation runs slower than the figure.";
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
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        for (int step = 0; step < fileType; ++step)
            QTest::keyClick(types, Qt::Key_Down);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(dir.filePath(typed));
        static_cast<QDialog *>(dialog)->accept(); // as OK does
    });

    const QString path = dir.filePath(written.isEmpty() ? typed : written);
    QCOMPARE(window.boxes(), box.isEmpty() ? QStringList() : QStringList { box.arg(path) });
    QCOMPARE(window.notices(), notice.isEmpty() ? QStringList() : QStringList { notice.arg(path) });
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
        name->setText(dir.filePath("red.gif"));
        dialog->reject();
    });
    QVERIFY(window.boxes().isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(TestAnimationWindow)
#include "tst_animationwindow.moc"

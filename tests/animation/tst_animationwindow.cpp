#include "animationfixture.h"
#include "app/picturebox.h"
#include "display/lamplayer.h"
#include "display/playschedule.h"
#include "formfixture.h"

#include <QPainter>
#include <QTest>

// A frame of the animation against the window at the same moment of the same playback: the
// window's own lamp layer is given the steps up to that moment, as the player would draw them.
class TestAnimationWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameIsTheWindowAtThatMoment_data();
    void frameIsTheWindowAtThatMoment();

private:
    void showStepsUpTo(const FigureState &figure, std::int64_t last);

    FormFixture window;
    TForm1 *form = nullptr;
};

void TestAnimationWindow::init()
{
    QVERIFY(window.open());
    form = window.form();
}

void TestAnimationWindow::cleanup()
{
    window.close();
    form = nullptr;
}

void TestAnimationWindow::showStepsUpTo(const FigureState &figure, std::int64_t last)
{
    FigureState played = figure;
    const PlaySchedule schedule = schedulePlayback(played);
    for (std::int64_t i = 0; i <= last; ++i) {
        const PlayStep step = schedule.step(i);
        form->PaintBox1->DrawLamp(step.lamp, step.colour);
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
                const bool onLamp = form->PaintBox1->lampColourAt(client - layerOrigin).alpha() != 0;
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
    form->PaintBox1->render(&painter, layerOrigin - pictureOrigin, QRegion(), QWidget::RenderFlags());
    painter.end();
    QVERIFY(composed == animation);
}

QTEST_MAIN(TestAnimationWindow)
#include "tst_animationwindow.moc"

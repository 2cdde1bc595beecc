// A show of 10,000 figures in the real show panel, beside the designer:
//   show: figures= open_ms= rss_delta_mib= scroll_max_gap_ms= play_boundary_drift_ms=
//         export_all_webp_ms=
// open_ms: from Open to the list painted with the show's first rows;
// rss_delta_mib: the process's resident memory then, less the empty show panel's;
// scroll_max_gap_ms: the longest a 1 ms timer of the GUI thread waited while the list scrolls
// through the whole show, a page every 16 ms, each page painted;
// play_boundary_drift_ms: 1,000 figures of 1 ms steps played on the picture's lamps: how far
// the last figure's first lamp came from its moment, counted from the first figure's;
// export_all_webp_ms: the show's animation as WebP, every figure in turn.

#include "animation/animationexport.h"
#include "controls/mappedbitmap.h"
#include "controls/picturemenu.h"
#include "designer/designerwindow.h"
#include "display/figureplayer.h"
#include "display/lampsurface.h"
#include "model/playschedule.h"
#include "show/show.h"
#include "show/showfile.h"
#include "showdocument/showdocument.h"
#include "showui/showpanel.h"
#include "transport/transport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "bench_show: %s\n", why);
    std::exit(1);
}

double rssMib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::vector<NamedFigure> randomFigures(int count, std::int32_t maxDelay)
{
    std::mt19937 random(11);
    // Short figures, so that the whole show's animation stays within what one may hold.
    std::uniform_int_distribution<int> frames(1, 2), delay(1, maxDelay), led(0, 7), used(1, 2);
    std::vector<NamedFigure> figures;
    for (int i = 0; i < count; ++i) {
        NamedFigure figure;
        figure.figure.FrameCount = frames(random);
        figure.figure.DelayMs = delay(random);
        figure.figure.BlinkOrder.fill(NoLed);
        const int usedSlots = used(random);
        for (int slot = 0; slot < usedSlots; ++slot)
            figure.figure.BlinkOrder[std::size_t(slot)] = led(random);
        figure.name = "Figure " + std::to_string(i + 1);
        figures.push_back(figure);
    }
    return figures;
}

// Notes when the widget paints.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The longest wait between ticks of a 1 ms timer while it lives.
class GapMeter
{
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
        m_last = Clock::now();
        m_timer.start();
    }
    double worstMs() const { return std::chrono::duration<double, std::milli>(m_worst).count(); }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    Clock::duration m_worst {};
};

// Lamps that note when each is drawn.
class TimingSurface : public LampSurface
{
public:
    void DrawLamp(const LampRect &, ColorValue) override { drawnAt.push_back(Clock::now()); }
    void eraseLamp(const LampRect &) override { }
    std::optional<ColorValue> shownLamp(const LampRect &) const override { return std::nullopt; }
    std::vector<Clock::time_point> drawnAt;
};

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir folder;
    constexpr int Figures = 10'000;
    const std::vector<NamedFigure> figures = randomFigures(Figures, 400);
    const std::string path = folder.filePath(QStringLiteral("big.txt")).toStdString();
    writeShowFile(path, figures);

    // The window with its empty show panel, shown and idle.
    const std::unique_ptr<QWidget> window = newMainWindow();
    window->show();
    QAction *showPanel = nullptr;
    for (QAction *action : window->findChild<PictureMenu *>()->actions()) {
        if (action->shortcut() == QKeySequence(Qt::Key_F9))
            showPanel = action;
    }
    if (!showPanel)
        fail("no Show panel action");
    if (!showPanel->isChecked()) // the settings may show it already
        showPanel->trigger();
    auto *show = window->findChild<ShowPanel *>();
    if (!show || !show->isVisible())
        fail("no show panel");
    runEventsFor(500);
    const double emptyMib = rssMib();

    PaintWatch painted(show->list()->viewport());
    QElapsedTimer opening;
    opening.start();
    if (!show->openShow(QString::fromStdString(path)))
        fail("the show did not open");
    while (!painted.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const qint64 openMs = opening.elapsed();
    if (show->document().show().size() != Figures)
        fail("the show opened with another count");
    runEventsFor(200);
    const double rssDeltaMib = rssMib() - emptyMib;

    // Scrolled through, a page a frame.
    QScrollBar *bar = show->list()->verticalScrollBar();
    double scrollGapMs = 0;
    {
        GapMeter gaps;
        QEventLoop loop;
        QTimer pager;
        pager.setInterval(16);
        QObject::connect(&pager, &QTimer::timeout, [&] {
            if (bar->value() >= bar->maximum())
                loop.quit();
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        });
        pager.start();
        loop.exec();
        scrollGapMs = gaps.worstMs();
    }

    // 1,000 figures of 1 ms steps, each started on the moment the one before ended.
    TimingSurface lamps;
    FigurePlayer player(lamps);
    Transport playing(player);
    const Show steps(randomFigures(1000, 1));
    {
        QEventLoop loop;
        QObject::connect(&playing, &Transport::stateChanged, &loop, [&] {
            if (!playing.isPlaying())
                loop.quit();
        });
        playing.playList(steps.states());
        loop.exec();
    }
    // Each step draws one lamp, the first as its figure starts: the last figure's first
    // against the first figure's.
    std::size_t lastFirstDraw = 0;
    for (int row = 0; row + 1 < steps.size(); ++row)
        lastFirstDraw += std::size_t(schedulePlayback(steps.at(row).figure).stepCount());
    if (lamps.drawnAt.size() <= lastFirstDraw)
        fail("the play drew fewer lamps than its figures hold");
    const double actualMs = std::chrono::duration<double, std::milli>(lamps.drawnAt[lastFirstDraw]
                                                                      - lamps.drawnAt.front())
                                    .count();
    const double driftMs = actualMs - double(steps.startMs(steps.size() - 1));

    // The whole show's animation.
    const QImage picture = mappedBitmap(QStringLiteral(":/tree.bmp"));
    QElapsedTimer exporting;
    exporting.start();
    try {
        exportShowAnimation(show->document().show().states(), picture,
                            folder.filePath(QStringLiteral("big.webp")).toStdString());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_show: the export failed: %s\n", error.what());
        return 1;
    }
    const qint64 exportMs = exporting.elapsed();

    std::printf("show: figures=%d open_ms=%lld rss_delta_mib=%.1f scroll_max_gap_ms=%.1f "
                "play_boundary_drift_ms=%.3f export_all_webp_ms=%lld\n",
                Figures, static_cast<long long>(openMs), rssDeltaMib, scrollGapMs, driftMs,
                static_cast<long long>(exportMs));
    return 0;
}

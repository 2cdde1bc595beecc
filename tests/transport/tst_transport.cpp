#include "display/figureplayer.h"
#include "model/playschedule.h"
#include "tests/support/eventloop.h"
#include "tests/support/namedfigures.h"
#include "tests/support/recordingsurface.h"
#include "transport/transport.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// How late a drawing may come after its moment on a busy machine; never early.
constexpr auto Lateness = milliseconds(60);

// A show's figures: one that takes no time (no delay) between two that do, and one without an
// LED at the end.
std::vector<FigureState> threeFigureShow()
{
    return {
        figureOf(2, { 0, 1, 8, 8, 8, 8, 8, 8 }, 15), // 2 frames x 2 LEDs x 2 x 15 = 120 ms
        figureOf(4, { 2, 8, 8, 8, 8, 8, 8, 8 }, 0), // takes no time
        figureOf(1, { 3, 4, 5, 8, 8, 8, 8, 8 }, 10), // 60 ms
        figureOf(3, { 8, 8, 8, 8, 8, 8, 8, 8 }, 50), // plays nothing
    };
}

// The moments (ms into the list) of every step the list's figures draw, in order.
std::vector<std::int64_t> listStepMoments(const std::vector<FigureState> &figures)
{
    std::vector<std::int64_t> moments;
    std::int64_t start = 0;
    for (const FigureState &figure : figures) {
        const PlaySchedule schedule = schedulePlayback(figure);
        if (!schedule.takesTime())
            continue;
        for (std::int64_t step = 0; step < schedule.drawnStepCount(); ++step)
            moments.push_back(start + schedule.step(step).atMs);
        start += schedule.listDurationMs();
    }
    return moments;
}

// When a cue says the list stands at `ms`.
Clock::time_point cuedInstant(const TransportCue &cue, std::int64_t ms)
{
    const std::int64_t scaled = (ms - cue.fromMs) * 1000000 * cue.speed.denominator
                                / cue.speed.numerator;
    return cue.startsAt + nanoseconds(scaled);
}

} // namespace

Q_DECLARE_METATYPE(TransportCue)

class TransportTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_surface = std::make_unique<RecordingSurface>();
        m_picture = std::make_unique<FigurePlayer>(*m_surface);
        m_transport = std::make_unique<Transport>(*m_picture);
        m_cues.clear();
        connect(m_transport.get(), &Transport::cued, this,
                [this](const TransportCue &cue) { m_cues.push_back(cue); });
    }
    void cleanup()
    {
        m_transport.reset();
        m_picture.reset();
        m_surface.reset();
    }

    // One cue when the list starts, none at a figure's boundary: from the first cue alone, a
    // follower knows when every step of every figure is due, and the picture drew each of them
    // then, at any speed, the figures that take no time passed over.
    void aListPlaysOnOneCue_data()
    {
        QTest::addColumn<PlaySpeed>("speed");
        QTest::addColumn<std::int64_t>("fromMs");
        QTest::newRow("x1 from the start") << PlaySpeed { 1, 1 } << std::int64_t(0);
        QTest::newRow("x2 from inside the first figure") << PlaySpeed { 2, 1 } << std::int64_t(40);
        QTest::newRow("x1/2 from the third figure") << PlaySpeed { 1, 2 } << std::int64_t(130);
    }
    void aListPlaysOnOneCue()
    {
        QFETCH(PlaySpeed, speed);
        QFETCH(std::int64_t, fromMs);
        const std::vector<FigureState> figures = threeFigureShow();
        m_transport->setSpeed(speed);
        QSignalSpy rows(m_transport.get(), &Transport::stateChanged);

        m_transport->playList(figures, fromMs);
        QVERIFY(runEventLoopUntil([&] { return !m_transport->isPlaying(); }));

        QCOMPARE(m_cues.size(), std::size_t(1));
        const TransportCue &cue = m_cues.front();
        QCOMPARE(cue.kind, TransportCue::Kind::Play);
        QCOMPARE(cue.fromMs, fromMs);
        QVERIFY(cue.speed == speed);
        QCOMPARE(*cue.figures, figures);
        QCOMPARE(m_transport->durationMs(), std::int64_t(180));

        // The drawings from the first one due after the start on, each at its moment.
        std::vector<std::int64_t> moments = listStepMoments(figures);
        std::erase_if(moments, [&](std::int64_t ms) { return ms <= fromMs; });
        const std::vector<Drawing> &drawings = m_surface->drawings;
        QVERIFY(drawings.size() >= moments.size());
        const std::size_t first = drawings.size() - moments.size();
        for (std::size_t i = 0; i < moments.size(); ++i) {
            const Clock::time_point due = cuedInstant(cue, moments[i]);
            const QByteArray what = "step at " + QByteArray::number(qlonglong(moments[i]));
            QVERIFY2(drawings[first + i].at >= due, what + " came before its cue said");
            QVERIFY2(drawings[first + i].at < due + Lateness, what + " came long after");
        }
    }

    // Every way the user moves what plays gives a cue that matches the picture: a pause holds
    // where the picture stands, a step holds at the step's moment, a seek moves both, a new
    // speed or loop plays on from where the picture is.
    void movesAreCued_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<TransportCue::Kind>("kind");
        QTest::addColumn<std::int64_t>("fromMs"); // -1: where the picture stands
        QTest::newRow("pause") << "pause" << TransportCue::Kind::Hold << std::int64_t(-1);
        QTest::newRow("resume") << "resume" << TransportCue::Kind::Play << std::int64_t(-1);
        QTest::newRow("step forward") << "step" << TransportCue::Kind::Hold << std::int64_t(-1);
        QTest::newRow("seek while playing")
                << "seek" << TransportCue::Kind::Play << std::int64_t(150);
        QTest::newRow("seek while paused")
                << "pauseseek" << TransportCue::Kind::Hold << std::int64_t(150);
        QTest::newRow("speed") << "speed" << TransportCue::Kind::Play << std::int64_t(-1);
        QTest::newRow("loop") << "loop" << TransportCue::Kind::Play << std::int64_t(-1);
        QTest::newRow("stop") << "stop" << TransportCue::Kind::Stop << std::int64_t(-1);
    }
    void movesAreCued()
    {
        QFETCH(QString, action);
        QFETCH(TransportCue::Kind, kind);
        QFETCH(std::int64_t, fromMs);
        const std::vector<FigureState> figures { figureOf(20, { 0, 1, 2, 8, 8, 8, 8, 8 }, 30) };
        m_transport->playList(figures);
        runEventLoopFor(100);
        if (action == "pause" || action == "resume" || action == "step" || action == "pauseseek")
            m_transport->pause();
        if (action == "resume")
            m_transport->resume();
        else if (action == "step")
            m_transport->stepForward();
        else if (action == "seek" || action == "pauseseek")
            m_transport->seek(150);
        else if (action == "speed")
            m_transport->setSpeed({ 4, 1 });
        else if (action == "loop")
            m_transport->setLooping(true);
        else if (action == "stop")
            m_transport->stop();

        const TransportCue cue = m_cues.back();
        QCOMPARE(cue.kind, kind);
        if (kind == TransportCue::Kind::Stop) {
            QCOMPARE(m_transport->state(), Transport::State::Stopped);
            return;
        }
        QCOMPARE(cue.loop, action == "loop");
        QVERIFY(cue.speed == m_transport->speed());
        const std::int64_t standing = m_transport->positionMs();
        if (fromMs >= 0)
            QCOMPARE(cue.fromMs, fromMs);
        if (kind == TransportCue::Kind::Hold) {
            // The picture stands still where the cue holds it.
            QCOMPARE(m_transport->state(), Transport::State::Paused);
            QCOMPARE(cue.fromMs, standing);
            if (action == "step") {
                const PlaySchedule schedule = schedulePlayback(figures.front());
                QCOMPARE(cue.fromMs, schedule.step(m_picture->stepInRound() - 1).atMs);
            }
        } else {
            // Where the cue says the list stands now is where the picture stands.
            const std::int64_t sinceStart
                    = std::chrono::duration_cast<nanoseconds>(Clock::now() - cue.startsAt).count();
            const std::int64_t cuedNow = cue.fromMs
                                         + sinceStart * cue.speed.numerator / cue.speed.denominator
                                                   / 1000000;
            QVERIFY2(std::abs(cuedNow - m_transport->positionMs()) <= 1,
                     qPrintable(QStringLiteral("cue %1, picture %2")
                                        .arg(cuedNow)
                                        .arg(m_transport->positionMs())));
        }
    }

    // A list loops as a whole and a figure on its own: the position wraps, the cue says so,
    // and only a stop ends it.
    void loops_data()
    {
        QTest::addColumn<bool>("list");
        QTest::newRow("a list") << true;
        QTest::newRow("a figure") << false;
    }
    void loops()
    {
        QFETCH(bool, list);
        m_transport->setLooping(true);
        const std::vector<FigureState> figures = threeFigureShow();
        if (list)
            m_transport->playList(figures);
        else
            m_transport->playFigure(figures.front());
        QVERIFY(m_cues.back().loop);
        const std::int64_t length = list ? 180 : 120;
        QCOMPARE(m_transport->durationMs(), length);
        std::int64_t last = 0;
        bool wrapped = false;
        QVERIFY(runEventLoopUntil([&] {
            const std::int64_t now = m_transport->positionMs();
            wrapped = wrapped || now < last;
            last = now;
            return wrapped;
        }));
        QCOMPARE(m_transport->state(), Transport::State::Playing);
        QVERIFY(m_transport->positionMs() < length);
        m_transport->stop();
        QCOMPARE(m_cues.back().kind, TransportCue::Kind::Stop);
        QCOMPARE(m_transport->row(), -1);
    }

    // The rows a list plays, in order, those that take no time passed over; a seek into a
    // figure that takes no time plays the next one that does, and one past the end stops.
    void rowsFollowTheList()
    {
        std::vector<int> rows;
        connect(m_transport.get(), &Transport::stateChanged, this, [&] {
            if (rows.empty() || rows.back() != m_transport->row())
                rows.push_back(m_transport->row());
        });
        m_transport->playList(threeFigureShow());
        QVERIFY(runEventLoopUntil([&] { return !m_transport->isPlaying(); }));
        QCOMPARE(rows, (std::vector<int> { 0, 2, -1 }));

        m_transport->playList(threeFigureShow(), 120);
        QCOMPARE(m_transport->row(), 2);
        m_transport->seek(500);
        QCOMPARE(m_transport->state(), Transport::State::Stopped);
    }

    // The designer's figure alone: one without a wait shows its end at once and ends; speed
    // and loop stay the transport's across plays.
    void aFigureWithoutWaitEndsAtOnce()
    {
        m_transport->setSpeed({ 1, 4 });
        m_transport->playFigure(figureOf(3, { 0, 1, 8, 8, 8, 8, 8, 8 }, 0));
        QCOMPARE(m_surface->drawings.size(), std::size_t(4));
        QVERIFY(runEventLoopUntil([&] { return !m_transport->isPlaying(); }));
        QVERIFY(m_picture->speed() == (PlaySpeed { 1, 4 }));
        QCOMPARE(m_transport->durationMs(), std::int64_t(0));
    }

private:
    std::unique_ptr<RecordingSurface> m_surface;
    std::unique_ptr<FigurePlayer> m_picture;
    std::unique_ptr<Transport> m_transport;
    std::vector<TransportCue> m_cues;
};

QTEST_MAIN(TransportTest)
#include "tst_transport.moc"

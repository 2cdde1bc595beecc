// The measure of the board's clock from readings over a jittery line: boards from 5,000 ppm
// slow to 5,000 ppm fast, read through a USB adapter's millisecond of jitter each way, some
// readings stalled for tens of milliseconds, the board restarting in the middle.

#include "treelink/clockestimator.h"

#include <QTest>

#include <cmath>
#include <random>

namespace {

struct Line {
    double ppm; // the board's clock against the host's
    double jitterMs; // the most each way adds, evenly spread
    double stalledShare; // readings whose reply waits tens of milliseconds more
    bool restartHalfWay;
};

} // namespace

Q_DECLARE_METATYPE(Line)

class TestClockEstimator : public QObject
{
    Q_OBJECT

private slots:
    void measuresTheRate_data()
    {
        QTest::addColumn<Line>("line");
        QTest::newRow("-5000 ppm, 1 ms jitter") << Line { -5000, 1.0, 0, false };
        QTest::newRow("-3300 ppm, 1 ms jitter") << Line { -3300, 1.0, 0, false };
        QTest::newRow("true, 1 ms jitter") << Line { 0, 1.0, 0, false };
        QTest::newRow("+1300 ppm, 1 ms jitter, stalls") << Line { 1300, 1.0, 0.05, false };
        QTest::newRow("+5000 ppm, 2 ms jitter") << Line { 5000, 2.0, 0, false };
        QTest::newRow("-3300 ppm, a restart") << Line { -3300, 1.0, 0.02, true };
        QTest::newRow("+23000 ppm, no 16 MHz board") << Line { 23000, 1.0, 0, false };
    }

    // Thirty seconds of readings every 50 ms: the rate to 20 ppm, the board's count now to a
    // tenth of a millisecond, and an uncertainty that holds the error.
    void measuresTheRate()
    {
        QFETCH(Line, line);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> jitter(0, line.jitterMs * 1e6);
        std::uniform_real_distribution<double> share(0, 1);
        const double countsPerNs = NominalCountsPerSecond / 1e9 * (1 + line.ppm / 1e6);
        const std::int64_t startNs = 5'000'000'000'000;
        double countOrigin = 123456; // the board's count at startNs
        ClockEstimator estimator;
        constexpr int Readings = 600;
        for (int i = 0; i < Readings; ++i) {
            const std::int64_t sentNs = startNs + std::int64_t(i) * 50'000'000;
            if (line.restartHalfWay && i == Readings / 2) {
                estimator.restart();
                countOrigin = -double(sentNs - startNs) * countsPerNs; // counts from 0 again
            }
            // The request's way, the board's reading, the reply's way.
            const double readNs = double(sentNs) + 700'000 + jitter(random);
            double receivedNs = readNs + 2'400'000 + jitter(random);
            if (share(random) < line.stalledShare)
                receivedNs += 30'000'000;
            const auto count = static_cast<std::int64_t>(
                    std::floor(countOrigin + (readNs - double(startNs)) * countsPerNs));
            estimator.add(sentNs + 700'000, std::int64_t(receivedNs) - 2'400'000, count);
        }
        const std::optional<ClockFit> fit = estimator.fit();
        QVERIFY(fit);
        const double rateError = fit->ppm - line.ppm;
        const std::int64_t nowNs = startNs + std::int64_t(Readings) * 50'000'000;
        const double countNow = countOrigin + double(nowNs - startNs) * countsPerNs;
        const double offsetMs = (fit->countAt(nowNs) - countNow) / countsPerNs / 1e6;
        qInfo("measured %+.1f ppm (%+.1f off, +-%.1f), the count now %.3f ms off", fit->ppm,
              rateError, fit->ppmUncertainty, offsetMs);
        QVERIFY2(std::abs(rateError) <= 20, qPrintable(QString::number(rateError)));
        QVERIFY2(std::abs(rateError) <= 3 * fit->ppmUncertainty + 2,
                 qPrintable(QString::number(fit->ppmUncertainty)));
        QVERIFY2(std::abs(offsetMs) <= 0.1, qPrintable(QString::number(offsetMs)));
        QVERIFY(estimator.runSeconds() >= (line.restartHalfWay ? 14 : 29));
    }

    // Too few readings, or too close together, say nothing yet.
    void needsASpan()
    {
        ClockEstimator estimator;
        for (int i = 0; i < 5; ++i)
            estimator.add(i * 10'000'000, i * 10'000'000 + 500'000, i * 2500);
        QVERIFY(!estimator.fit());
        estimator.add(200'000'000, 200'500'000, 50000);
        QVERIFY(estimator.fit());
        QVERIFY(std::abs(estimator.fit()->ppm) < 2000);
    }
};

QTEST_GUILESS_MAIN(TestClockEstimator)
#include "tst_clockestimator.moc"

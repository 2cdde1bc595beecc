#include "treelink/clockestimator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

// Samples older than this leave the fit: the resonator's rate moves with its temperature.
constexpr std::int64_t WindowNs = 120'000'000'000;
// A fit wants its samples this far apart at least, and this many.
constexpr std::int64_t MinSpanNs = 100'000'000;
constexpr std::size_t MinSamples = 5;
// How much a round trip may be longer than the shortest before it weighs a quarter: the
// jitter of a good line.
constexpr double JitterFloorNs = 300'000;
// The least uncertainty of a reading of the line, whatever the fit's residuals say.
constexpr double ReadingFloorNs = 50'000;
// How much further than half its interval a reading may lie off the line.
constexpr double OutlierNs = 1'000'000;

} // namespace

void ClockEstimator::add(std::int64_t earliestNs, std::int64_t latestNs, std::int64_t boardCount)
{
    const std::int64_t width = std::max<std::int64_t>(latestNs - earliestNs, 0);
    m_samples.push_back({ earliestNs + width / 2, width, boardCount, m_run });
    while (!m_samples.empty() && m_samples.back().hostNs - m_samples.front().hostNs > WindowNs)
        m_samples.pop_front();
}

void ClockEstimator::restart()
{
    ++m_run;
}

void ClockEstimator::clear()
{
    m_samples.clear();
    ++m_run;
}

double ClockEstimator::runSeconds() const
{
    std::int64_t first = 0, last = 0;
    bool any = false;
    for (const Sample &sample : m_samples) {
        if (sample.run != m_run)
            continue;
        if (!any)
            first = sample.hostNs;
        last = sample.hostNs;
        any = true;
    }
    return any ? double(last - first) / 1e9 : 0.0;
}

std::optional<ClockFit> ClockEstimator::fit() const
{
    if (runSeconds() * 1e9 < double(MinSpanNs) || m_samples.size() < MinSamples)
        return std::nullopt;
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (const Sample &sample : m_samples)
        shortest = std::min(shortest, sample.uncertaintyNs);
    const auto weightOf = [&](const Sample &sample) {
        const double extra = double(sample.uncertaintyNs - shortest) + JitterFloorNs;
        return 1.0 / (extra * extra);
    };
    // Host times from the last sample and counts from each run's first, so that the sums stay
    // exact.
    const std::int64_t originNs = m_samples.back().hostNs;
    struct Means {
        double weight = 0, x = 0, y = 0;
        std::int64_t countOrigin = 0;
        bool started = false;
    };
    std::vector<bool> kept(m_samples.size(), true);
    std::map<int, Means> runs;
    double slope = 0;
    // A reading the line misses by far more than its interval allows is no reading: a stall
    // of the line or of the board between request and reply. Fit, drop those, fit again.
    for (int pass = 0; pass < 3; ++pass) {
        runs.clear();
        for (std::size_t i = 0; i < m_samples.size(); ++i) {
            const Sample &sample = m_samples[i];
            Means &means = runs[sample.run];
            if (!means.started) {
                means.countOrigin = sample.count;
                means.started = true;
            }
            if (!kept[i])
                continue;
            const double w = weightOf(sample);
            means.weight += w;
            means.x += w * double(sample.hostNs - originNs);
            means.y += w * double(sample.count - means.countOrigin);
        }
        for (auto &[run, means] : runs) {
            if (means.weight > 0) {
                means.x /= means.weight;
                means.y /= means.weight;
            }
        }
        double sxy = 0, sxx = 0;
        for (std::size_t i = 0; i < m_samples.size(); ++i) {
            if (!kept[i])
                continue;
            const Sample &sample = m_samples[i];
            const Means &means = runs[sample.run];
            const double w = weightOf(sample);
            const double dx = double(sample.hostNs - originNs) - means.x;
            const double dy = double(sample.count - means.countOrigin) - means.y;
            sxy += w * dx * dy;
            sxx += w * dx * dx;
        }
        if (sxx <= 0 || sxy <= 0)
            return std::nullopt;
        slope = sxy / sxx;
        bool dropped = false;
        for (std::size_t i = 0; i < m_samples.size(); ++i) {
            const Sample &sample = m_samples[i];
            const Means &means = runs[sample.run];
            const double predicted = means.y + slope * (double(sample.hostNs - originNs) - means.x);
            const double missNs = std::abs(double(sample.count - means.countOrigin) - predicted)
                                  / slope;
            const bool fits = missNs <= double(sample.uncertaintyNs) / 2 + OutlierNs;
            dropped = dropped || (kept[i] && !fits);
            kept[i] = fits;
        }
        if (!dropped)
            break;
    }
    const Means &current = runs[m_run];
    if (current.weight <= 0)
        return std::nullopt;

    // The slope's standard error from the weighted residuals, in host nanoseconds.
    double residuals = 0, weights = 0, squaredWeights = 0, sxx = 0;
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        if (!kept[i])
            continue;
        const Sample &sample = m_samples[i];
        const Means &means = runs[sample.run];
        const double w = weightOf(sample);
        const double dx = double(sample.hostNs - originNs) - means.x;
        const double predicted = means.y + slope * dx;
        const double errorNs = (double(sample.count - means.countOrigin) - predicted) / slope;
        residuals += w * errorNs * errorNs;
        weights += w;
        squaredWeights += w * w;
        sxx += w * dx * dx;
    }
    const double readingNs = std::max(ReadingFloorNs, std::sqrt(residuals / weights));
    // As many samples as the weights make of them.
    const double effective = std::max(1.0, weights * weights / squaredWeights);
    const double slopeError = readingNs / std::sqrt(sxx / weights * effective);

    ClockFit fit;
    fit.referenceNs = originNs;
    fit.countsPerNs = slope;
    fit.countAtReference = double(current.countOrigin) + current.y - slope * current.x;
    fit.ppm = (slope * 1e9 / NominalCountsPerSecond - 1) * 1e6;
    fit.ppmUncertainty = slopeError * 1e6;
    fit.spanSeconds = double(m_samples.back().hostNs - m_samples.front().hostNs) / 1e9;
    return fit;
}

/*
 * Maps between moments of a show and pixels of a view, holding the zoom, the scroll position and
 * whether the whole show is fitted. Changes of length or width refit a fitted view; otherwise they
 * keep the zoom and start as far as the new limits allow. Zooming and scrolling end in
 * clampStart(), which keeps the view within the show.
 */
#include "showui/timelinescale.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole numbers that sums of doubles miss by a rounding error still count as whole.
double nearFloor(double value)
{
    return std::floor(value + 1e-9 * std::max(1.0, std::abs(value)));
}

double nearCeil(double value)
{
    return std::ceil(value - 1e-9 * std::max(1.0, std::abs(value)));
}

// Bounds the pixel of a far-off moment so that its conversion to int stays in range.
constexpr double FarthestPixel = 1 << 22;

} // namespace

void TimelineScale::setTotalMs(std::int64_t ms)
{
    m_totalMs = std::max<std::int64_t>(ms, 0);
    if (m_wholeShow)
        fit();
    else
        zoomAround(1, 0);
}

void TimelineScale::setWidth(int pixels)
{
    m_width = std::max(pixels, 1);
    if (m_wholeShow)
        fit();
    else
        zoomAround(1, 0);
}

double TimelineScale::farthestMsPerPixel() const
{
    if (m_totalMs <= 0)
        return ClosestMsPerPixel;
    // Pixels count from 0, so the last one lands on the end: 1000 ms over 101 pixels gives 10 ms
    // each.
    return double(m_totalMs) / std::max(m_width - 1, 1);
}

// A show shorter than the closest view's width fills the view all the same.
double TimelineScale::closestMsPerPixel() const
{
    return std::min(ClosestMsPerPixel, farthestMsPerPixel());
}

double TimelineScale::maxStartMs() const
{
    return std::max(0.0, double(m_totalMs) - (m_width - 1) * m_msPerPixel);
}

void TimelineScale::fit()
{
    m_msPerPixel = farthestMsPerPixel();
    m_startMs = 0;
    m_wholeShow = true;
}

void TimelineScale::zoomAround(double factor, int x)
{
    // The moment under x stays put. From start 0 at 10 ms per pixel, doubling at x 50 holds moment
    // 500: 5 ms per pixel, start 250, unless a limit steps in.
    const double moment = m_startMs + x * m_msPerPixel;
    const double farthest = farthestMsPerPixel();
    m_msPerPixel = std::clamp(m_msPerPixel / factor, closestMsPerPixel(), farthest);
    m_wholeShow = m_msPerPixel >= farthest;
    m_startMs = moment - x * m_msPerPixel;
    clampStart();
}

void TimelineScale::scrollTo(double ms)
{
    m_startMs = ms;
    clampStart();
}

void TimelineScale::reveal(std::int64_t ms, int marginPixels)
{
    if (!isInView(ms))
        scrollTo(double(ms) - std::clamp(marginPixels, 0, m_width - 1) * m_msPerPixel);
}

void TimelineScale::clampStart()
{
    m_startMs = std::clamp(m_startMs, 0.0, maxStartMs());
}

std::int64_t TimelineScale::msAt(int x) const
{
    if (m_totalMs <= 0)
        return 0;
    const double ms = nearFloor(m_startMs + x * m_msPerPixel);
    // The last millisecond of a show near the 64-bit end rounds up to 2^63 as a double.
    if (ms >= double(m_totalMs - 1))
        return m_totalMs - 1;
    return std::int64_t(std::max(ms, 0.0));
}

int TimelineScale::xAt(std::int64_t ms) const
{
    // Rounding up gives the first pixel at or after the moment, matching the rounding down in
    // msAt(): at 1 ms per pixel or closer, msAt() returns the same moment.
    const double x = nearCeil((double(ms) - m_startMs) / m_msPerPixel);
    return int(std::clamp(x, -FarthestPixel, FarthestPixel));
}

bool TimelineScale::isInView(std::int64_t ms) const
{
    const int x = xAt(ms);
    return x >= 0 && x < m_width;
}

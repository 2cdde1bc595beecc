#pragma once

#include <cstdint>

// Which stretch of the show the timeline shows, and how closely: the moment at its left edge
// and the milliseconds one pixel spans. Pixel x covers [startMs + x·msPerPixel, the next
// pixel's start); its moment is the whole millisecond at its left edge. Fractions are kept, so
// that zooming in and back out, or around the mouse, comes back to where it was.
//
// The closest view spans a twentieth of a millisecond a pixel, the farthest the whole show.
// A view that shows the whole show keeps doing so as the show or the width changes.
class TimelineScale
{
public:
    static constexpr double ClosestMsPerPixel = 1.0 / 20;

    void setTotalMs(std::int64_t ms);
    std::int64_t totalMs() const { return m_totalMs; }
    // The pixels across: at least one.
    void setWidth(int pixels);
    int width() const { return m_width; }

    double msPerPixel() const { return m_msPerPixel; }
    double startMs() const { return m_startMs; }
    // The moment at the last pixel's left edge.
    double endMs() const { return m_startMs + (m_width - 1) * m_msPerPixel; }
    bool showsWholeShow() const { return m_wholeShow; }
    // The farthest the left edge goes: the show's end at the last pixel.
    double maxStartMs() const;

    void fit();
    // Spans `factor` times fewer milliseconds a pixel (more than 1 zooms in), the moment at
    // pixel x staying there, within the closest and the farthest view.
    void zoomAround(double factor, int x);
    // Shows the stretch from `ms` on, as far as the show goes.
    void scrollTo(double ms);
    void scrollByPixels(double pixels) { scrollTo(m_startMs + pixels * m_msPerPixel); }
    // Scrolls the least to bring `ms` in view, with `marginPixels` of the view before it.
    void reveal(std::int64_t ms, int marginPixels);

    // The moment of pixel x, within the show: 0 to the last millisecond.
    std::int64_t msAt(int x) const;
    // The first pixel whose moment is `ms` or later: msAt(xAt(ms)) is ms while a pixel spans
    // a millisecond or less, xAt(msAt(x)) is x while it spans one or more. Far outside the
    // view it stops at a few million pixels either side.
    int xAt(std::int64_t ms) const;
    bool isInView(std::int64_t ms) const;

private:
    double farthestMsPerPixel() const;
    double closestMsPerPixel() const;
    void clampStart();

    std::int64_t m_totalMs = 0;
    int m_width = 1;
    double m_msPerPixel = 1;
    double m_startMs = 0;
    bool m_wholeShow = true;
};

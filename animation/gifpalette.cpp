/*
 * Reduces a picture to a palette in which given colours stay exact, by median cut. The constructor
 * counts the picture's colours, sets the exact ones aside and has medianCut split the rest into
 * boxes, whose mean colours go into the entries after the exact ones. It then maps each remaining
 * colour of the picture to its nearest entry. The boxes are spans into one array of shades, which
 * splitting reorders in place.
 */
#include "animation/gifpalette.h"

#include <algorithm>
#include <limits>
#include <span>

namespace {

struct Shade {
    QRgb rgb;
    std::uint32_t pixels;
};

// Axis 0 is red, 1 green and 2 blue: the shift is 16, 8 or 0 bits.
int channel(QRgb rgb, int axis)
{
    return int(rgb >> (16 - 8 * axis) & 0xff);
}

// A box of the colour cube holding some of the picture's shades.
struct Box {
    std::span<Shade> shades;
    std::uint64_t pixels = 0;
    double error = 0; // squared distance of its pixels from their mean colour
    int widestAxis = 0; // the channel along which the pixels spread most

    // Needs at least one shade, or the divisions by `pixels` would have a zero divisor.
    explicit Box(std::span<Shade> s)
        : shades(s)
    {
        double sum[3] = {};
        double squares[3] = {};
        for (const Shade &shade : shades) {
            pixels += shade.pixels;
            for (int axis = 0; axis < 3; ++axis) {
                const double value = channel(shade.rgb, axis);
                sum[axis] += value * shade.pixels;
                squares[axis] += value * value * shade.pixels;
            }
        }
        double widest = -1;
        for (int axis = 0; axis < 3; ++axis) {
            // The sum of squared distances from the mean, without a second pass: two pixels of 10
            // and 20 give 500 - 900 / 2 = 50, that is 25 + 25.
            const double spread = squares[axis] - sum[axis] * sum[axis] / double(pixels);
            error += spread;
            if (spread > widest) {
                widest = spread;
                widestAxis = axis;
            }
        }
    }

    // The box whose pixels stray furthest from its colour is split first.
    double splitPriority() const { return shades.size() < 2 ? 0 : error; }

    QRgb average() const
    {
        std::uint64_t sum[3] = {};
        for (const Shade &shade : shades) {
            for (int axis = 0; axis < 3; ++axis)
                sum[axis] += std::uint64_t(channel(shade.rgb, axis)) * shade.pixels;
        }
        // Half the count is added to round to nearest: a sum of 31 over 2 pixels gives 16.
        const auto mean = [&](int axis) { return int((sum[axis] + pixels / 2) / pixels); };
        return qRgb(mean(0), mean(1), mean(2));
    }
};

// Splits the box at the median pixel along its longest side; both halves keep a shade.
std::pair<Box, Box> split(const Box &box)
{
    const int axis = box.widestAxis;
    std::sort(box.shades.begin(), box.shades.end(), [axis](const Shade &a, const Shade &b) {
        return channel(a.rgb, axis) < channel(b.rgb, axis);
    });
    std::uint64_t seen = 0;
    std::size_t cut = 1;
    // Shades of 2, 4, 1 and 3 pixels, 10 in all, reach half at the second, so the cut falls after
    // 2 shades. Stopping at size - 1 leaves the upper half a shade even when the last one
    // outweighs the rest.
    for (; cut < box.shades.size() - 1; ++cut) {
        seen += box.shades[cut - 1].pixels;
        if (seen * 2 >= box.pixels)
            break;
    }
    return { Box(box.shades.first(cut)), Box(box.shades.subspan(cut)) };
}

std::vector<QRgb> medianCut(std::vector<Shade> &shades, std::size_t wanted)
{
    std::vector<Box> boxes;
    if (!shades.empty())
        boxes.emplace_back(std::span<Shade>(shades));
    while (boxes.size() < wanted) {
        const auto widest = std::max_element(
                boxes.begin(), boxes.end(),
                [](const Box &a, const Box &b) { return a.splitPriority() < b.splitPriority(); });
        // There is no box at all when every colour of the picture is an exact one.
        if (widest == boxes.end() || widest->splitPriority() <= 0)
            break; // every box holds one shade: the picture has few enough colours
        auto [low, high] = split(*widest);
        *widest = low;
        // Done last, as growing the vector may invalidate `widest`.
        boxes.push_back(high);
    }
    std::vector<QRgb> colours;
    for (const Box &box : boxes)
        colours.push_back(box.average());
    return colours;
}

// Left squared, as only the order matters; the largest, 3 * 255 * 255 = 195075, fits an int.
int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

} // namespace

GifPalette::GifPalette(const QImage &picture, const std::vector<QRgb> &exact)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<QRgb, std::uint32_t> histogram;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++histogram[line[x] & RgbMask];
    }
    for (const QRgb colour : exact)
        histogram.erase(colour & RgbMask); // they have their own entries

    std::vector<Shade> shades;
    shades.reserve(histogram.size());
    for (const auto &[colour, pixels] : histogram)
        shades.push_back({ colour, pixels });
    // Sorted, so the same picture always gives the same palette.
    std::sort(shades.begin(), shades.end(),
              [](const Shade &a, const Shade &b) { return a.rgb < b.rgb; });

    std::size_t used = 0;
    for (const QRgb colour : exact) {
        m_colours[used] = colour | ~RgbMask;
        m_index[colour & RgbMask] = std::uint8_t(used);
        ++used;
    }
    // May give fewer colours than asked; `used` then counts only the entries filled, and the
    // search below stops there.
    for (const QRgb colour : medianCut(shades, Size - 1 - used))
        m_colours[used++] = colour;

    // The exact colours are searched too, so a shade of the picture may share an exact colour's
    // entry. On a tie the earlier entry wins.
    for (const Shade &shade : shades) {
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t entry = 0; entry < used; ++entry) {
            const int d = distance(shade.rgb, m_colours[entry]);
            if (d < bestDistance) {
                bestDistance = d;
                best = int(entry);
            }
        }
        m_index[shade.rgb] = std::uint8_t(best);
    }
}

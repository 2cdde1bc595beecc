#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The one palette of a GIF: the colours that must stay exact, the picture's colours reduced by
// median cut to the entries left over, and a last entry that stands for "unchanged".
class GifPalette
{
public:
    static constexpr int Size = 256;
    static constexpr std::uint8_t Unchanged = Size - 1;

    // `exact` holds at most a few colours; the picture's are reduced around them.
    GifPalette(const QImage &picture, const std::vector<QRgb> &exact);

    const std::array<QRgb, Size> &colours() const { return m_colours; }
    // The entry shown for a colour of the picture or one of the exact colours.
    std::uint8_t indexOf(QRgb colour) const { return m_index.at(colour & RgbMask); }

private:
    static constexpr QRgb RgbMask = 0xffffff;

    std::array<QRgb, Size> m_colours {};
    std::unordered_map<QRgb, std::uint8_t> m_index;
};

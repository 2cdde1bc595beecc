#pragma once

#include <QRect>
#include <QSize>

#include <gif_lib.h>

#include <memory>
#include <string>
#include <vector>

class GifPalette;

// Writes one GIF into memory through giflib, turning its failures into PinelumeError (Export).
class GifWriter
{
public:
    GifWriter(QSize size, const GifPalette &palette);
    ~GifWriter();
    GifWriter(const GifWriter &) = delete;
    GifWriter &operator=(const GifWriter &) = delete;

    void loopForever();

    // Precedes a frame. With `restores`, the frame's area goes back to what it showed before
    // once its time is up; otherwise the frame stays. With `keepsUnchanged`, the palette's
    // Unchanged entry leaves a pixel as it is.
    void frameControl(int delayCs, bool restores, bool keepsUnchanged);
    // One frame's pixels, as palette entries, row after row.
    void image(const QRect &area, std::vector<GifPixelType> pixels);

    // The whole file.
    std::string finish();

private:
    struct Closer {
        void operator()(GifFileType *gif) const;
    };

    void check(int result);

    std::string m_bytes;
    std::unique_ptr<GifFileType, Closer> m_gif; // writes into m_bytes, so it goes first
};

#include "animation/gifencoder.h"

#include "animation/animationerror.h"
#include "animation/animationframes.h"
#include "animation/gifclock.h"
#include "animation/gifpalette.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>

namespace {

// Black, the lamp of a dark LED, and every lit colour of the LED table, once each.
std::vector<QRgb> lampColours()
{
    std::vector<QRgb> colours { qRgb(DarkRgb.red, DarkRgb.green, DarkRgb.blue) };
    for (const LedRow &row : LedTable) {
        const QRgb lit = qRgb(row.lit.red, row.lit.green, row.lit.blue);
        if (std::find(colours.begin(), colours.end(), lit) == colours.end())
            colours.push_back(lit);
    }
    return colours;
}

int appendToString(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes),
                                                      std::size_t(length));
    return length;
}

struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct ColourMapFree {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

// Writes one GIF into a string through giflib, turning its failures into AnimationError.
class GifWriter
{
public:
    GifWriter(QSize size, const GifPalette &palette)
    {
        int error = 0;
        m_gif.reset(EGifOpen(&m_bytes, appendToString, &error));
        if (!m_gif)
            fail(error);
        std::unique_ptr<ColorMapObject, ColourMapFree> map(GifMakeMapObject(GifPalette::Size, nullptr));
        if (!map)
            throw AnimationError("out of memory for the GIF palette");
        for (int i = 0; i < GifPalette::Size; ++i) {
            const QRgb colour = palette.colours()[std::size_t(i)];
            map->Colors[i] = { GifByteType(qRed(colour)), GifByteType(qGreen(colour)),
                               GifByteType(qBlue(colour)) };
        }
        EGifSetGifVersion(m_gif.get(), true);
        check(EGifPutScreenDesc(m_gif.get(), size.width(), size.height(), 8, 0, map.get()));
    }

    void loopForever()
    {
        static constexpr GifByteType Application[] = "NETSCAPE2.0";
        static constexpr GifByteType Forever[] = { 1, 0, 0 };
        check(EGifPutExtensionLeader(m_gif.get(), APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(m_gif.get(), 11, Application));
        check(EGifPutExtensionBlock(m_gif.get(), 3, Forever));
        check(EGifPutExtensionTrailer(m_gif.get()));
    }

    void frameTiming(int delayCs, bool keepsUnchanged)
    {
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = delayCs;
        control.TransparentColor = keepsUnchanged ? GifPalette::Unchanged : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(m_gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension));
    }

    void image(const QRect &area, std::vector<GifPixelType> &pixels)
    {
        check(EGifPutImageDesc(m_gif.get(), area.x(), area.y(), area.width(), area.height(),
                               false, nullptr));
        for (int row = 0; row < area.height(); ++row) {
            check(EGifPutLine(m_gif.get(), pixels.data() + std::size_t(row) * area.width(),
                              area.width()));
        }
    }

    std::string finish()
    {
        int error = 0;
        if (EGifCloseFile(m_gif.release(), &error) == GIF_ERROR)
            fail(error);
        return std::move(m_bytes);
    }

private:
    void check(int result)
    {
        if (result == GIF_ERROR)
            fail(m_gif->Error);
    }

    [[noreturn]] static void fail(int error)
    {
        const char *reason = GifErrorString(error);
        throw AnimationError(std::string("the GIF could not be made: ")
                             + (reason ? reason : "unknown error"));
    }

    std::string m_bytes;
    std::unique_ptr<GifFileType, GifCloser> m_gif;
};

} // namespace

EncodedAnimation encodeGif(const AnimationFrames &frames)
{
    QImage canvas = frames.firstFrame();
    const GifPalette palette(canvas, lampColours());
    GifWriter writer(canvas.size(), palette);
    GifClock clock;

    // What the GIF shows so far, as palette entries: a pixel that keeps its entry is left out.
    std::vector<GifPixelType> shown(std::size_t(canvas.width()) * canvas.height());
    std::vector<GifPixelType> pixels;
    const auto takeArea = [&](const QRect &area, bool whole) {
        pixels.clear();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
            GifPixelType *shownLine = shown.data() + std::size_t(y) * canvas.width();
            for (int x = area.left(); x <= area.right(); ++x) {
                const std::uint8_t entry = palette.indexOf(line[x]);
                const bool same = !whole && shownLine[x] == entry;
                shownLine[x] = entry;
                pixels.push_back(same ? GifPalette::Unchanged : entry);
            }
        }
    };

    if (!frames.isStill())
        writer.loopForever();
    for (std::int64_t frame = 0; frame < frames.count(); ++frame) {
        const bool first = frame == 0;
        QRect area = first ? canvas.rect() : frames.drawNext(frame, canvas);
        if (area.isEmpty())
            area = QRect(0, 0, 1, 1); // a lamp off the picture: a frame that changes nothing
        const int delay = frames.isStill()
                ? 0
                : clock.delayOf(frames.startMs(frame), frames.durationMs(frame));
        takeArea(area, first);
        writer.frameTiming(delay, !first);
        writer.image(area, pixels);
    }

    EncodedAnimation result { writer.finish(), {} };
    if (clock.fellBehind()) {
        result.warnings.push_back("frames shorter than 20 ms last 20 ms in a GIF, so the animation "
                                  "runs slower than the figure");
    }
    return result;
}

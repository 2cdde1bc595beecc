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

    // `restores` gives the frame's area back to what it showed before, once its time is up;
    // otherwise it stays. With `keepsUnchanged` the Unchanged entry leaves a pixel as it is.
    void frameControl(int delayCs, bool restores, bool keepsUnchanged)
    {
        GraphicsControlBlock control {};
        control.DisposalMode = restores ? DISPOSE_PREVIOUS : DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = delayCs;
        control.TransparentColor = keepsUnchanged ? GifPalette::Unchanged : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(m_gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension));
    }

    void image(const QRect &area, std::vector<GifPixelType> pixels)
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

// The frames as palette entries, and what a viewer holds: after the first frame, a frame is
// written as the pixels in which it differs from what the viewer holds.
//
// A lamp that goes dark and then lit again comes back as it was; its dark frame is then
// written to be undone after its time, so the lit frame that follows needs no pixels at all.
class GifFrames
{
public:
    GifFrames(const AnimationFrames &frames, const GifPalette &palette, QImage canvas)
        : m_frames(frames)
        , m_palette(palette)
        , m_canvas(std::move(canvas))
        , m_width(m_canvas.width())
        , m_current(std::size_t(m_width) * m_canvas.height())
    {
        takeEntries(m_canvas.rect(), m_current.data(), m_width);
        m_shown = m_current;
    }

    QSize size() const { return m_canvas.size(); }

    // The first frame, whole.
    std::vector<GifPixelType> first() const { return m_current; }

    // Reads frame `frame` ahead, so that the frame before it can be written to suit it.
    void lookAhead(std::int64_t frame)
    {
        m_nextArea = m_frames.drawNext(frame, m_canvas).intersected(m_canvas.rect());
        m_next.resize(std::size_t(m_nextArea.width()) * std::size_t(m_nextArea.height()));
        takeEntries(m_nextArea, m_next.data(), m_nextArea.width());
    }

    // Whether the current frame (not the first) should be undone once shown: true when the
    // frame read ahead is closer to what the viewer showed before it.
    bool shouldRestore() const
    {
        const QRect area = m_dirty | m_nextArea;
        int changedFromCurrent = 0;
        int changedFromShown = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const std::size_t at = std::size_t(y) * m_width + x;
                const GifPixelType next = m_nextArea.contains(x, y)
                        ? m_next[std::size_t(y - m_nextArea.top()) * m_nextArea.width()
                                 + (x - m_nextArea.left())]
                        : m_current[at];
                changedFromCurrent += next != m_current[at];
                changedFromShown += next != m_shown[at];
            }
        }
        return changedFromShown < changedFromCurrent;
    }

    // The current frame as the pixels in which it differs from what the viewer shows, the
    // others Unchanged; a single Unchanged pixel when it differs nowhere.
    std::pair<QRect, std::vector<GifPixelType>> changes() const
    {
        QRect changed;
        for (int y = m_dirty.top(); y <= m_dirty.bottom(); ++y) {
            for (int x = m_dirty.left(); x <= m_dirty.right(); ++x) {
                const std::size_t at = std::size_t(y) * m_width + x;
                if (m_current[at] != m_shown[at])
                    changed |= QRect(x, y, 1, 1);
            }
        }
        if (changed.isEmpty())
            return { QRect(0, 0, 1, 1), { GifPalette::Unchanged } };
        std::vector<GifPixelType> pixels;
        pixels.reserve(std::size_t(changed.width()) * std::size_t(changed.height()));
        for (int y = changed.top(); y <= changed.bottom(); ++y) {
            for (int x = changed.left(); x <= changed.right(); ++x) {
                const std::size_t at = std::size_t(y) * m_width + x;
                pixels.push_back(m_current[at] != m_shown[at] ? m_current[at]
                                                              : GifPalette::Unchanged);
            }
        }
        return { changed, pixels };
    }

    // After the current frame has been written: the viewer keeps it, or goes back.
    void finishFrame(bool restored)
    {
        if (!restored) {
            copyArea(m_dirty, m_current, m_shown);
            m_dirty = QRect();
        }
    }

    // Makes the frame read ahead the current one.
    void advance()
    {
        for (int y = m_nextArea.top(); y <= m_nextArea.bottom(); ++y) {
            std::copy_n(m_next.data() + std::size_t(y - m_nextArea.top()) * m_nextArea.width(),
                        m_nextArea.width(), m_current.data() + std::size_t(y) * m_width + m_nextArea.left());
        }
        m_dirty |= m_nextArea;
    }

private:
    void takeEntries(const QRect &area, GifPixelType *into, int stride) const
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(m_canvas.constScanLine(y));
            GifPixelType *row = into + std::size_t(y - area.top()) * stride;
            for (int x = area.left(); x <= area.right(); ++x)
                row[x - area.left()] = m_palette.indexOf(line[x]);
        }
    }

    void copyArea(const QRect &area, const std::vector<GifPixelType> &from,
                  std::vector<GifPixelType> &to) const
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const std::size_t at = std::size_t(y) * m_width + area.left();
            std::copy_n(from.data() + at, area.width(), to.data() + at);
        }
    }

    const AnimationFrames &m_frames;
    const GifPalette &m_palette;
    QImage m_canvas; // the frame read last, in colour
    int m_width;
    std::vector<GifPixelType> m_current; // the frame being written
    std::vector<GifPixelType> m_shown; // what the viewer holds before it
    QRect m_dirty; // where those two may differ
    QRect m_nextArea;
    std::vector<GifPixelType> m_next; // the frame read ahead, within m_nextArea
};

} // namespace

EncodedAnimation encodeGif(const AnimationFrames &frames)
{
    const GifPalette palette(frames.picture(), lampColours());
    GifFrames gifFrames(frames, palette, frames.firstFrame());
    GifWriter writer(gifFrames.size(), palette);
    GifClock clock;

    if (!frames.isStill())
        writer.loopForever();
    for (std::int64_t frame = 0; frame < frames.count(); ++frame) {
        const bool hasNext = frame + 1 < frames.count();
        if (hasNext)
            gifFrames.lookAhead(frame + 1);
        const int delay = frames.isStill()
                ? 0
                : clock.delayOf(frames.startMs(frame), frames.durationMs(frame));
        if (frame == 0) {
            writer.frameControl(delay, false, false);
            writer.image(QRect(QPoint(0, 0), gifFrames.size()), gifFrames.first());
        } else {
            const bool restores = hasNext && gifFrames.shouldRestore();
            auto [area, pixels] = gifFrames.changes();
            writer.frameControl(delay, restores, true);
            writer.image(area, std::move(pixels));
            gifFrames.finishFrame(restores);
        }
        if (hasNext)
            gifFrames.advance();
    }

    EncodedAnimation result { writer.finish(), {} };
    if (clock.fellBehind()) {
        result.warnings.push_back("frames shorter than 20 ms last 20 ms in a GIF, so the animation "
                                  "runs slower than the figure");
    }
    return result;
}

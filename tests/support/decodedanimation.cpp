/*
 * Turns WebP or GIF bytes into whole canvases, so that tests can compare what a viewer would show.
 * decodeAnimation picks the path by signature: for WebP, libwebp composes the frames and a second
 * pass collects the stored rectangles, while GIF frames are drawn here, one over the other, on a
 * single canvas. Both paths give frames, durations and rectangles as lists sharing one index,
 * where a frame the filter turns down still takes its place as a null image. A failure on either
 * path drops what was decoded so far and returns a result holding only the error.
 */
#include "tests/support/decodedanimation.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

struct AnimDecoderDelete {
    void operator()(WebPAnimDecoder *decoder) const { WebPAnimDecoderDelete(decoder); }
};

struct DemuxDelete {
    void operator()(WebPDemuxer *demuxer) const { WebPDemuxDelete(demuxer); }
};

QList<QRect> storedWebPFrames(const WebPData &data)
{
    // The animation decoder hands out composed canvases only, so the rectangles come from the
    // demuxer, which counts frames from 1.
    QList<QRect> stored;
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demuxer(WebPDemux(&data));
    WebPIterator frame;
    if (!demuxer || !WebPDemuxGetFrame(demuxer.get(), 1, &frame))
        return stored;
    do {
        stored << QRect(frame.x_offset, frame.y_offset, frame.width, frame.height);
    } while (WebPDemuxNextFrame(&frame));
    WebPDemuxReleaseIterator(&frame);
    return stored;
}

struct GifReader {
    const QByteArray &file;
    int at = 0;
};

int readGif(GifFileType *gif, GifByteType *into, int length)
{
    auto *reader = static_cast<GifReader *>(gif->UserData);
    // The count is cut to what is left: with 10 bytes left and 255 asked for, 10 are copied and
    // the next call returns 0.
    const int count = std::min<int>(length, int(reader->file.size()) - reader->at);
    std::memcpy(into, reader->file.constData() + reader->at, std::size_t(count));
    reader->at += count;
    return count;
}

struct GifDelete {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

DecodedAnimation failed(const QString &why)
{
    DecodedAnimation result;
    result.error = why;
    return result;
}

int netscapeLoopCount(const SavedImage &image)
{
    // The application block and its data are neighbours, so blocks are read in pairs. The count is
    // little-endian: data bytes 1, 44, 1 give 44 + 256 = 300.
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock &block = image.ExtensionBlocks[i];
        const ExtensionBlock &data = image.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
            && std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3
            && data.Bytes[0] == 1)
            return data.Bytes[1] | data.Bytes[2] << 8;
    }
    return -1;
}

bool keeps(const FrameFilter &keep, int frame)
{
    return !keep || keep(frame);
}

} // namespace

DecodedAnimation decodeWebP(const QByteArray &file, const FrameFilter &keep)
{
    WebPData data { reinterpret_cast<const uint8_t *>(file.constData()), std::size_t(file.size()) };
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA; // the bytes of a little-endian QImage::Format_ARGB32
    const std::unique_ptr<WebPAnimDecoder, AnimDecoderDelete> decoder(
            WebPAnimDecoderNew(&data, &options));
    if (!decoder)
        return failed(QStringLiteral("not a WebP file"));
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info))
        return failed(QStringLiteral("no animation info"));

    DecodedAnimation result;
    result.loopCount = int(info.loop_count);
    // The decoder reports when each frame ends, counted from the start, so ends of 100 and 250 ms
    // become durations of 100 and 150.
    int previousEnd = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        uint8_t *pixels = nullptr;
        int endMs = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &endMs))
            return failed(QStringLiteral("frame %1 does not decode").arg(result.frames.size()));
        // The pixels belong to the decoder, which reuses them for the next frame, hence the deep
        // copy. The list's size before the append is this frame's index.
        result.frames << (keeps(keep, int(result.frames.size()))
                                  ? QImage(pixels, int(info.canvas_width), int(info.canvas_height),
                                           QImage::Format_ARGB32)
                                            .copy()
                                  : QImage());
        // The decoder's clock is an int that wraps on a long animation.
        result.durationsMs << int(std::uint32_t(endMs) - std::uint32_t(previousEnd));
        previousEnd = endMs;
    }
    if (result.frames.size() != int(info.frame_count))
        return failed(QStringLiteral("fewer frames than announced"));
    result.stored = storedWebPFrames(data);
    return result;
}

DecodedAnimation decodeGif(const QByteArray &file, const FrameFilter &keep)
{
    // Declared before `gif` so that it outlives it, since giflib keeps a pointer to it for every
    // read.
    GifReader reader { file };
    int error = 0;
    std::unique_ptr<GifFileType, GifDelete> gif(DGifOpen(&reader, readGif, &error));
    if (!gif)
        return failed(QString::fromUtf8(GifErrorString(error)));
    if (DGifSlurp(gif.get()) != GIF_OK)
        return failed(QString::fromUtf8(GifErrorString(gif->Error)));

    DecodedAnimation result;
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        // Giflib stores extension blocks with the image that follows them, and the loop count
        // stands before the first.
        if (i == 0)
            result.loopCount = netscapeLoopCount(image);
        const ColorMapObject *map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap
                                                             : gif->SColorMap;
        const GifImageDesc &at = image.ImageDesc;
        if (!map || at.Interlace || at.Left + at.Width > canvas.width()
            || at.Top + at.Height > canvas.height())
            return failed(QStringLiteral("frame %1 cannot be placed").arg(i));
        // These defaults stand when a frame has no graphics control block; NO_TRANSPARENT_COLOR is
        // -1, which no raster byte equals.
        GraphicsControlBlock control { DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR };
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        // Has to be taken before the frame is drawn, as it is what the canvas goes back to
        // afterwards.
        const QImage before = control.DisposalMode == DISPOSE_PREVIOUS ? canvas.copy() : QImage();
        for (int y = 0; y < at.Height; ++y) {
            for (int x = 0; x < at.Width; ++x) {
                const int entry = image.RasterBits[y * at.Width + x];
                // Skipping leaves the earlier frames visible here. It comes before the range check
                // because the transparent entry may lie outside the colour table.
                if (entry == control.TransparentColor)
                    continue;
                if (entry >= map->ColorCount)
                    return failed(QStringLiteral("frame %1 uses no colour").arg(i));
                const GifColorType &c = map->Colors[entry];
                canvas.setPixel(at.Left + x, at.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        }
        result.frames << (keeps(keep, i) ? canvas.copy() : QImage());
        // GIF counts delays in hundredths of a second: 20 becomes 200 ms.
        result.durationsMs << control.DelayTime * 10;
        result.stored << QRect(at.Left, at.Top, at.Width, at.Height);
        // What the viewer does with the frame once its time is up.
        if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        } else if (control.DisposalMode == DISPOSE_BACKGROUND) {
            // Clears the frame's own rectangle only, to transparent and not to the file's
            // background colour.
            for (int y = 0; y < at.Height; ++y) {
                for (int x = 0; x < at.Width; ++x)
                    canvas.setPixel(at.Left + x, at.Top + y, qRgba(0, 0, 0, 0));
            }
        }
    }
    return result;
}

DecodedAnimation decodeAnimation(const QByteArray &file, const FrameFilter &keep)
{
    if (file.startsWith("RIFF"))
        return decodeWebP(file, keep);
    // The four bytes shared by GIF87a and GIF89a.
    if (file.startsWith("GIF8"))
        return decodeGif(file, keep);
    return failed(QStringLiteral("neither WebP nor GIF"));
}

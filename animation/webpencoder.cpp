#include "animation/webpencoder.h"

#include "animation/animationframes.h"
#include "animation/animationmessages.h"
#include "animation/frameprogress.h"
#include "animation/webpcanvaswriter.h"
#include "model/modelmessages.h"
#include "model/pinelumeerror.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>

// libwebp's animation encoder finds what changed in each frame by comparing whole frames, column
// by column: over the whole picture that costs more than a millisecond a frame. Every frame after
// the first changes only round the lamps, so the encoder is given that area of each frame; its
// frames are then put in their place on the whole canvas, behind the first frame encoded whole.

namespace {

// A WebP frame's duration is stored in 24 bits.
constexpr std::int64_t LongestDurationMs = (1 << 24) - 1;

struct EncoderDelete {
    void operator()(WebPAnimEncoder *encoder) const { WebPAnimEncoderDelete(encoder); }
};

// Bytes that libwebp allocated, freed on the way out.
struct WebPBytes {
    WebPBytes() { WebPDataInit(&data); }
    ~WebPBytes() { WebPDataClear(&data); }
    WebPBytes(const WebPBytes &) = delete;
    WebPBytes &operator=(const WebPBytes &) = delete;

    std::string_view view() const
    {
        return { reinterpret_cast<const char *>(data.bytes), data.size };
    }

    WebPData data;
};

// A picture whose pixels are an area of a 32-bit image: the ARGB words libwebp takes.
// libwebp only reads them.
WebPPicture pictureOf(QImage &image, const QRect &area)
{
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = 1;
    picture.width = area.width();
    picture.height = area.height();
    picture.argb = reinterpret_cast<std::uint32_t *>(image.scanLine(area.top())) + area.left();
    picture.argb_stride = int(image.bytesPerLine() / 4);
    return picture;
}

WebPConfig losslessConfig()
{
    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 0))
        throw PinelumeError(PinelumeError::Kind::Export,
                            Message::of<AnimationMessage::WebPLibraryMismatch>());
    return config;
}

void encodeWhole(QImage &frame, const WebPConfig &config, WebPBytes &into)
{
    WebPPicture picture = pictureOf(frame, frame.rect());
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded = WebPEncode(&config, &picture);
    into.data = { writer.mem, writer.size }; // freed with `into` even on failure
    if (!encoded)
        throw PinelumeError(
                PinelumeError::Kind::Export,
                Message::of<AnimationMessage::WebPNotMadeCode>(int(picture.error_code)));
}

void checkDuration(std::int64_t durationMs)
{
    if (durationMs > LongestDurationMs) {
        throw PinelumeError(
                PinelumeError::Kind::Export,
                Message::of<AnimationMessage::WebPFrameTooLong>(durationMs, LongestDurationMs));
    }
}

[[noreturn]] void encoderFailed(WebPAnimEncoder *encoder)
{
    const char *reason = WebPAnimEncoderGetError(encoder);
    throw PinelumeError(
            PinelumeError::Kind::Export,
            Message::of<AnimationMessage::WebPNotMade>(
                    reason && *reason ? MessageArgument(reason)
                                      : MessageArgument(Message::of<ModelMessage::OutOfMemory>())));
}

// libwebp counts time in an int and lets it wrap, so only each frame's length matters.
int wrappedTimestamp(std::int64_t ms)
{
    return int(std::uint32_t(ms));
}

// libwebp's animation encoder slows down with every frame it holds, so it is given the frames
// in runs of this many.
constexpr std::int64_t FramesPerRun = 1000;

// The lamp area of frames [from, to) as an animation of its own, led by the frame before them,
// which `canvas` shows on entry: the encoder needs it to see what they change.
void encodeLampRun(const AnimationFrames &frames, std::int64_t from, std::int64_t to,
                   QImage &canvas, const QRect &area, const WebPConfig &config,
                   FrameProgress &progress, WebPBytes &into)
{
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        throw PinelumeError(PinelumeError::Kind::Export,
                            Message::of<AnimationMessage::WebPLibraryMismatch>());
    std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder(
            WebPAnimEncoderNew(area.width(), area.height(), &options));
    if (!encoder)
        throw PinelumeError(PinelumeError::Kind::Export,
                            Message::of<AnimationMessage::WebPEncoderOutOfMemory>());

    WebPPicture picture = pictureOf(canvas, area);
    for (std::int64_t frame = from - 1; frame < to; ++frame) {
        if (frame >= from)
            frames.drawNext(frame, canvas);
        checkDuration(frames.durationMs(frame));
        if (!WebPAnimEncoderAdd(encoder.get(), &picture, wrappedTimestamp(frames.startMs(frame)),
                                &config))
            encoderFailed(encoder.get());
        if (frame >= from)
            progress.framesDone(frame + 1);
    }
    const std::int64_t endMs = frames.startMs(to - 1) + frames.durationMs(to - 1);
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, wrappedTimestamp(endMs), nullptr)
        || !WebPAnimEncoderAssemble(encoder.get(), &into.data))
        encoderFailed(encoder.get());
}

} // namespace

EncodedAnimation encodeWebP(const AnimationFrames &frames, FrameProgress &progress)
{
    const WebPConfig config = losslessConfig();
    QImage canvas = frames.firstFrame();
    WebPBytes first;
    encodeWhole(canvas, config, first);
    progress.framesDone(1);
    if (frames.isStill())
        return { std::string(first.view()), {} };

    // A frame's place on the canvas is stored halved.
    QRect area = frames.lampArea();
    area.setLeft(area.left() & ~1);
    area.setTop(area.top() & ~1);
    checkDuration(frames.durationMs(0));
    WebPCanvasWriter file(canvas.size(), first.view(), frames.durationMs(0));
    for (std::int64_t from = 1; from < frames.count(); from += FramesPerRun) {
        WebPBytes run;
        encodeLampRun(frames, from, std::min(frames.count(), from + FramesPerRun), canvas, area,
                      config, progress, run);
        file.appendFrames(run.view(), area.topLeft());
    }
    return { file.finish(), {} };
}

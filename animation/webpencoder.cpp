#include "animation/webpencoder.h"

#include "animation/animationerror.h"
#include "animation/animationframes.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>

// libwebp's animation encoder finds what changed in each frame by comparing whole frames, column
// by column: over the whole picture that costs more than a millisecond a frame. Every frame after
// the first changes only round the lamps, so the encoder is given that area of each frame, and its
// frames are moved into place behind the first frame, encoded whole.

namespace {

// A WebP frame's duration is stored in 24 bits.
constexpr std::int64_t LongestDurationMs = (1 << 24) - 1;

struct EncoderDelete {
    void operator()(WebPAnimEncoder *encoder) const { WebPAnimEncoderDelete(encoder); }
};

struct MuxDelete {
    void operator()(WebPMux *mux) const { WebPMuxDelete(mux); }
};

using Mux = std::unique_ptr<WebPMux, MuxDelete>;

// Bytes that libwebp allocated, freed on the way out.
struct WebPBytes {
    WebPBytes() { WebPDataInit(&data); }
    explicit WebPBytes(const WebPData &taken) : data(taken) { }
    ~WebPBytes() { WebPDataClear(&data); }
    WebPBytes(const WebPBytes &) = delete;
    WebPBytes &operator=(const WebPBytes &) = delete;

    std::string toString() const { return { reinterpret_cast<const char *>(data.bytes), data.size }; }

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
        throw AnimationError("the WebP library does not match the one Pinelume was built with");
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
        throw AnimationError("the WebP could not be made: error " + std::to_string(picture.error_code));
}

void checkDuration(std::int64_t durationMs)
{
    if (durationMs > LongestDurationMs) {
        throw AnimationError("a frame lasts " + std::to_string(durationMs) + " ms, longer than the "
                             + std::to_string(LongestDurationMs) + " ms a WebP frame can last");
    }
}

[[noreturn]] void encoderFailed(WebPAnimEncoder *encoder)
{
    const char *reason = WebPAnimEncoderGetError(encoder);
    throw AnimationError(std::string("the WebP could not be made: ")
                         + (reason && *reason ? reason : "out of memory"));
}

// libwebp counts time in an int and lets it wrap, so only each frame's length matters.
int wrappedTimestamp(std::int64_t ms)
{
    return int(std::uint32_t(ms));
}

// The lamp area of every frame as an animation of its own.
void encodeLampArea(const AnimationFrames &frames, QImage &canvas, const QRect &area,
                    const WebPConfig &config, WebPBytes &into)
{
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        throw AnimationError("the WebP library does not match the one Pinelume was built with");
    std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder(
            WebPAnimEncoderNew(area.width(), area.height(), &options));
    if (!encoder)
        throw AnimationError("out of memory for the WebP encoder");

    WebPPicture picture = pictureOf(canvas, area);
    std::int64_t endMs = 0;
    for (std::int64_t frame = 0; frame < frames.count(); ++frame) {
        if (frame > 0)
            frames.drawNext(frame, canvas);
        checkDuration(frames.durationMs(frame));
        const std::int64_t startMs = frames.startMs(frame);
        if (!WebPAnimEncoderAdd(encoder.get(), &picture, wrappedTimestamp(startMs), &config))
            encoderFailed(encoder.get());
        endMs = startMs + frames.durationMs(frame);
    }
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, wrappedTimestamp(endMs), nullptr)
        || !WebPAnimEncoderAssemble(encoder.get(), &into.data))
        encoderFailed(encoder.get());
}

void checkMux(WebPMuxError error)
{
    if (error != WEBP_MUX_OK)
        throw AnimationError("the WebP could not be put together: error " + std::to_string(error));
}

} // namespace

EncodedAnimation encodeWebP(const AnimationFrames &frames)
{
    const WebPConfig config = losslessConfig();
    QImage canvas = frames.firstFrame();
    WebPBytes first;
    encodeWhole(canvas, config, first);
    if (frames.isStill())
        return { first.toString(), {} };

    // A frame's place on the canvas is stored halved.
    QRect area = frames.lampArea();
    area.setLeft(area.left() & ~1);
    area.setTop(area.top() & ~1);
    WebPBytes lamps;
    encodeLampArea(frames, canvas, area, config, lamps);

    const Mux lampFrames(WebPMuxCreate(&lamps.data, 0));
    const Mux whole(WebPMuxNew());
    if (!lampFrames || !whole)
        throw AnimationError("out of memory for the WebP file");
    int count = 0;
    checkMux(WebPMuxNumChunks(lampFrames.get(), WEBP_CHUNK_ANMF, &count));
    for (int frame = 1; frame <= count; ++frame) {
        WebPMuxFrameInfo info;
        checkMux(WebPMuxGetFrame(lampFrames.get(), frame, &info));
        const WebPBytes copied(info.bitstream); // the mux hands out a copy for us to free
        if (frame == 1) {
            // The first frame stands whole for the encoder's first, which it kept as it was.
            if (info.dispose_method != WEBP_MUX_DISPOSE_NONE)
                throw AnimationError("the WebP encoder cleared the first frame");
            info.bitstream = first.data;
            info.blend_method = WEBP_MUX_NO_BLEND;
        } else {
            info.x_offset += area.left();
            info.y_offset += area.top();
        }
        checkMux(WebPMuxPushFrame(whole.get(), &info, 1));
    }
    checkMux(WebPMuxSetCanvasSize(whole.get(), canvas.width(), canvas.height()));
    const WebPMuxAnimParams loopingForever { 0xff000000, 0 };
    checkMux(WebPMuxSetAnimationParams(whole.get(), &loopingForever));

    WebPBytes file;
    checkMux(WebPMuxAssemble(whole.get(), &file.data));
    return { file.toString(), {} };
}

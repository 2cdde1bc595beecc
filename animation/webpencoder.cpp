#include "animation/webpencoder.h"

#include "animation/animationerror.h"
#include "animation/animationframes.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>

namespace {

// A WebP frame's duration is stored in 24 bits.
constexpr std::int64_t LongestDurationMs = (1 << 24) - 1;

struct EncoderDelete {
    void operator()(WebPAnimEncoder *encoder) const { WebPAnimEncoderDelete(encoder); }
};

[[noreturn]] void fail(WebPAnimEncoder *encoder)
{
    const char *reason = WebPAnimEncoderGetError(encoder);
    throw AnimationError(std::string("the WebP could not be made: ")
                         + (reason && *reason ? reason : "out of memory"));
}

// The assembled file, freed by libwebp.
struct AssembledData {
    AssembledData() { WebPDataInit(&data); }
    ~AssembledData() { WebPDataClear(&data); }
    AssembledData(const AssembledData &) = delete;
    AssembledData &operator=(const AssembledData &) = delete;

    WebPData data;
};

// libwebp counts time in an int and allows it to wrap, so only each frame's length matters.
int wrappedTimestamp(std::int64_t ms)
{
    return int(std::uint32_t(ms));
}

} // namespace

EncodedAnimation encodeWebP(const AnimationFrames &frames)
{
    QImage canvas = frames.firstFrame();

    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        throw AnimationError("the WebP library does not match the one Pinelume was built with");
    options.anim_params.loop_count = 0; // forever
    std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder(
            WebPAnimEncoderNew(canvas.width(), canvas.height(), &options));
    if (!encoder)
        throw AnimationError("out of memory for the WebP encoder");

    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 0))
        throw AnimationError("the WebP library does not match the one Pinelume was built with");

    // The canvas's 32-bit pixels are the ARGB words libwebp takes; it only reads them.
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = 1;
    picture.width = canvas.width();
    picture.height = canvas.height();
    picture.argb = reinterpret_cast<std::uint32_t *>(canvas.bits());
    picture.argb_stride = int(canvas.bytesPerLine() / 4);

    std::int64_t endMs = 0;
    for (std::int64_t frame = 0; frame < frames.count(); ++frame) {
        if (frame > 0)
            frames.drawNext(frame, canvas);
        const std::int64_t duration = frames.durationMs(frame);
        if (duration > LongestDurationMs) {
            throw AnimationError("a frame lasts " + std::to_string(duration)
                                 + " ms, longer than the " + std::to_string(LongestDurationMs)
                                 + " ms a WebP frame can last");
        }
        const std::int64_t startMs = frames.startMs(frame);
        if (!WebPAnimEncoderAdd(encoder.get(), &picture, wrappedTimestamp(startMs), &config))
            fail(encoder.get());
        endMs = startMs + duration;
    }
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, wrappedTimestamp(endMs), nullptr))
        fail(encoder.get());

    AssembledData assembled;
    if (!WebPAnimEncoderAssemble(encoder.get(), &assembled.data))
        fail(encoder.get());
    const WebPData &data = assembled.data;
    return { std::string(reinterpret_cast<const char *>(data.bytes), data.size), {} };
}

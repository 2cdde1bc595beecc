/*
 * Turns figures into an animation file: picks an encoder by the path's suffix, lays out the
 * frames, encodes them in memory and only then writes the bytes. Both exports share writeAnimation
 * and differ in the function they hand it, which makes the frames and throws when nothing plays or
 * there are too many. One FrameProgress goes through encoding and writing, so a cancel is noticed
 * in both.
 */
#include "animation/animationexport.h"

#include "animation/animationformats.h"
#include "animation/animationframes.h"
#include "animation/animationmessages.h"
#include "animation/gifencoder.h"
#include "animation/webpencoder.h"
#include "figurefile/exportfile.h"
#include "model/pinelumeerror.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

using Encoder = EncodedAnimation (*)(const AnimationFrames &, FrameProgress &);

Encoder encoderOf(AnimationFormat format)
{
    switch (format) {
    case AnimationFormat::Gif:
        return encodeGif;
    case AnimationFormat::WebP:
        return encodeWebP;
    }
    return nullptr;
}

// Compares the suffix in lower case, so "Tree.GIF" gives ".gif" and finds encodeGif. A name
// without a suffix matches no type and throws.
Encoder encoderFor(const std::string &path)
{
    std::string suffix = std::filesystem::path(path).extension().string();
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const AnimationFileType &type : AnimationFileTypes) {
        if (suffix == type.suffix)
            return encoderOf(type.format);
    }
    throw PinelumeError(PinelumeError::Kind::Export,
                        Message::of<AnimationMessage::FileNameMustEndIn>(animationSuffixChoice()));
}

// Makes the frames to write, refusing figures that play nothing or make too many frames.
using FramesMaker = std::function<AnimationFrames()>;

// The template argument picks the wording, for one figure or for a list. Exactly 100,000 frames
// pass; 100,001 are refused.
template<AnimationMessage TooMany> void checkFrameCount(std::int64_t count)
{
    if (count > MaxAnimationFrames) {
        throw PinelumeError(PinelumeError::Kind::Export,
                            Message::of<TooMany>(count, MaxAnimationFrames));
    }
}

std::vector<Message> writeAnimation(const std::string &path, const FramesMaker &makeFrames,
                                    const FrameProgress::Report &report)
{
    EncodedAnimation animation;
    // Declared outside the try block because the write below still asks it whether the export is
    // wanted.
    FrameProgress progress;
    try {
        // The suffix is checked before any frame is made, so a wrong name fails without that work.
        const Encoder encode = encoderFor(path);
        const AnimationFrames frames = makeFrames();
        progress = FrameProgress(report, frames.count());
        animation = encode(frames, progress);
    } catch (const PinelumeError &error) {
        // Puts the file's name in front of the reason. The write below is outside this try block,
        // so its errors do not get this wording.
        throw error.toldAs(Message::of<AnimationMessage::CannotExport>(path, error.message()));
    }
    WriteExportFile(path, animation.bytes, [&progress] { progress.checkWanted(); });

    std::vector<Message> warnings;
    for (const Message &warning : animation.warnings)
        warnings.push_back(Message::of<AnimationMessage::AboutFile>(path, warning));
    return warnings;
}

} // namespace

std::vector<Message> exportAnimation(const FigureState &figure, const QImage &picture,
                                     const std::string &path, const FrameProgress::Report &report)
{
    return writeAnimation(
            path,
            [&] {
                // Asked before the frames are made, because an AnimationFrames without steps would
                // show only a count of 0, not the reason.
                if (const std::optional<NothingPlays> why
                    = schedulePlayback(figure).whyNothingPlays()) {
                    if (*why == NothingPlays::NoFrame) {
                        throw PinelumeError(PinelumeError::Kind::Export,
                                            Message::of<AnimationMessage::PlaysNothingNoFrame>(
                                                    figure.FrameCount));
                    }
                    throw PinelumeError(PinelumeError::Kind::Export,
                                        Message::of<AnimationMessage::PlaysNothingNoLed>());
                }
                AnimationFrames frames(figure, picture);
                checkFrameCount<AnimationMessage::TooManyAnimationFrames>(frames.count());
                return frames;
            },
            report);
}

std::vector<Message> exportShowAnimation(const std::vector<FigureState> &figures,
                                         const QImage &picture, const std::string &path,
                                         const FrameProgress::Report &report)
{
    return writeAnimation(
            path,
            [&] {
                // Figures that play nothing are left out here without an error, so only a count of
                // 0 tells that none of the list plays.
                AnimationFrames frames(figures, picture);
                if (frames.count() == 0) {
                    throw PinelumeError(PinelumeError::Kind::Export,
                                        Message::of<AnimationMessage::ListPlaysNothing>());
                }
                checkFrameCount<AnimationMessage::ListTooManyAnimationFrames>(frames.count());
                return frames;
            },
            report);
}

#pragma once

#include "model/message.h"

#include <array>
#include <string>
#include <string_view>

// The formats a figure's playback is exported in, each picked by the suffix of the file's name
// (compared without case). The export, the file dialog and the command line's help all read
// this one list. GIF comes first, the format every viewer shows: the dialog offers it first.
enum class AnimationFormat { Gif, WebP };

struct AnimationFileType {
    AnimationFormat format;
    std::string_view suffix; // with its dot
    std::string_view description; // as a file dialog names the type
};

inline constexpr std::array<AnimationFileType, 2> AnimationFileTypes { {
        { AnimationFormat::Gif, ".gif", "GIF animation" },
        { AnimationFormat::WebP, ".webp", "WebP animation" },
} };

// The suffixes as a sentence lists them, e.g. ".gif, .webp" with ", ".
std::string animationSuffixes(std::string_view lastSeparator);

// The suffixes as a choice, in the user's language: ".gif or .webp".
Message animationSuffixChoice();

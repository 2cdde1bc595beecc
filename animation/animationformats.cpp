#include "animation/animationformats.h"

std::string animationSuffixes(std::string_view lastSeparator)
{
    std::string text;
    for (std::size_t i = 0; i < AnimationFileTypes.size(); ++i) {
        if (i > 0)
            text += i + 1 == AnimationFileTypes.size() ? lastSeparator : std::string_view(", ");
        text += AnimationFileTypes[i].suffix;
    }
    return text;
}

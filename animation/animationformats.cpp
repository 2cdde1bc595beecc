/*
 * Builds the wording that names the animation suffixes, as plain text or as a Message, from the
 * one table AnimationFileTypes.
 */
#include "animation/animationformats.h"

#include "animation/animationmessages.h"

std::string animationSuffixes(std::string_view lastSeparator)
{
    std::string text;
    for (std::size_t i = 0; i < AnimationFileTypes.size(); ++i) {
        // With " or " as the last separator, the two types give ".gif or .webp"; the comma would
        // serve only a longer table.
        if (i > 0)
            text += i + 1 == AnimationFileTypes.size() ? lastSeparator : std::string_view(", ");
        text += AnimationFileTypes[i].suffix;
    }
    return text;
}

Message animationSuffixChoice()
{
    std::vector<MessageArgument> others;
    for (std::size_t i = 0; i + 1 < AnimationFileTypes.size(); ++i)
        others.emplace_back(AnimationFileTypes[i].suffix);
    return Message::of<AnimationMessage::OneOrOther>(MessageArgument::list(std::move(others)),
                                                     AnimationFileTypes.back().suffix);
}

#include "figurefile/figurename.h"

#include "figurefile/figurefilemessages.h"

#include <cstdio>
#include <string>

namespace {

// The code of the control character starting at `i` ("0x0A", "U+0085"), or an empty string.
// U+0080..U+009F are the only characters whose UTF-8 form starts with 0xC2 0x80..0x9F.
std::string controlCharacterAt(std::string_view name, std::size_t i)
{
    const auto byte = static_cast<unsigned char>(name[i]);
    char code[8] = {};
    if (byte < 0x20 || byte == 0x7F) {
        std::snprintf(code, sizeof code, "0x%02X", byte);
    } else if (byte == 0xC2 && i + 1 < name.size()) {
        const auto next = static_cast<unsigned char>(name[i + 1]);
        if (next >= 0x80 && next <= 0x9F)
            std::snprintf(code, sizeof code, "U+%04X", next);
    }
    return code;
}

} // namespace

std::optional<Message> figureNameProblem(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (const std::string code = controlCharacterAt(name, i); !code.empty())
            return Message::of<FigureFileMessage::NameHoldsControlCharacter>(code);
    }
    // C and C++ join a line ending in a backslash, even one followed by spaces, to the next.
    const std::string_view trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    if (trimmed.ends_with('\\') || trimmed.ends_with("?\?/"))
        return Message::of<FigureFileMessage::NameEndsInBackslash>();
    return std::nullopt;
}

bool holdsControlCharacter(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!controlCharacterAt(name, i).empty())
            return true;
    }
    return false;
}

std::string figureLabel(std::size_t index, std::string_view name)
{
    std::string label = std::to_string(index + 1);
    if (holdsControlCharacter(name))
        return label;
    return label + " (\"" + std::string(name) + "\")";
}

#include "export/figurename.h"

namespace {

// U+0080..U+009F are the only characters whose UTF-8 form starts with 0xC2 0x80..0x9F.
bool isC1ControlAt(std::string_view name, std::size_t i)
{
    return static_cast<unsigned char>(name[i]) == 0xC2 && i + 1 < name.size()
            && static_cast<unsigned char>(name[i + 1]) <= 0x9F
            && static_cast<unsigned char>(name[i + 1]) >= 0x80;
}

} // namespace

bool isValidFigureName(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F || isC1ControlAt(name, i))
            return false;
    }
    return name.empty() || name.back() != '\\';
}

// The fields' number conversion on any text typed or pasted into a field. Besides crashes and
// sanitizer reports, it checks that a number read is read again the same from its decimal form.
#include "model/strtoint.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::int32_t value = 0;
    try {
        value = StrToInt(text);
    } catch (const ConversionError &) {
        return 0;
    }
    if (StrToInt(std::to_string(value)) != value)
        std::abort();
    return 0;
}

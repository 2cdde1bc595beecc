// The fields' number conversion on any text typed or pasted into a field. Besides crashes and
// sanitizer reports, it checks decimal text against the standard library's reading of it, and
// that any number read is read again the same from its decimal form.
#include "model/pinelumeerror.h"
#include "model/strtoint.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int32_t> converted(std::string_view text)
{
    try {
        return StrToInt(text);
    } catch (const PinelumeError &) {
        return std::nullopt;
    }
}

// Leading spaces, an optional sign and decimal digits only: what std::from_chars must agree on.
std::optional<std::string_view> decimalPart(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> value = converted(text);
    if (const std::optional<std::string_view> decimal = decimalPart(text)) {
        std::int32_t expected = 0;
        const auto [end, error]
                = std::from_chars(decimal->data(), decimal->data() + decimal->size(), expected);
        const bool fits = error == std::errc() && end == decimal->data() + decimal->size();
        if (fits != value.has_value() || (fits && *value != expected))
            std::abort();
    }
    if (value && converted(std::to_string(*value)) != value)
        std::abort();
    return 0;
}

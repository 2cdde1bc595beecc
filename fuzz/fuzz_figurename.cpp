// The figure name check on any name. Besides crashes and sanitizer reports, it checks that the
// reason given is one line of valid UTF-8, since it is shown in a message, and that a name
// holding a control character is always refused.
#include "figurefile/figurename.h"
#include "figurefile/utf8check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view name(reinterpret_cast<const char *>(data), size);
    const std::optional<Message> problem = figureNameProblem(name);
    const std::string told = problem ? problem->english() : std::string();
    if (told.find('\n') != std::string::npos || !isValidUtf8(told))
        std::abort();
    if (holdsControlCharacter(name) && !problem)
        std::abort();
    return 0;
}

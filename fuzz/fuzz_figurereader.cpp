// The figure reader on any text, as a file, the clipboard or a drop may hold. Besides crashes
// and sanitizer reports, it checks that every figure read is written back as a line that reads
// as the same figure, name and all.
#include "figurefile/figureline.h"
#include "figurefile/figurereader.h"
#include "model/pinelumeerror.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<NamedFigure> figures;
    try {
        figures = ReadFigureText(text, "input");
    } catch (const PinelumeError &) {
        return 0;
    }
    for (const NamedFigure &named : figures) {
        const std::vector<NamedFigure> again
                = ReadFigureText(FigureLine(named.figure, named.name), "line");
        if (again.size() != 1 || again.front() != named)
            std::abort();
    }
    return 0;
}

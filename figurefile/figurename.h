#pragma once

#include "model/message.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Whether a figure name can stand in a file name and in the figure line's "//" comment.
// A control character (U+0000..U+001F, U+007F..U+009F) could end the comment, and the line,
// inside the program the line is pasted into; a backslash at the end (also after spaces, or
// as the trigraph "??/") would join that program's next line to the comment. Everything else,
// paths and UTF-8 letters included, is left to the file system. `name` is UTF-8.

// Why the name cannot go into a figure line, or nothing.
std::optional<Message> figureNameProblem(std::string_view name);

inline bool isValidFigureName(std::string_view name)
{
    return !figureNameProblem(name);
}

// Whether the name holds a control character, so it must not be printed in a message as it is.
bool holdsControlCharacter(std::string_view name);

// A figure of a list in messages: its position from 1, and its name where it can be printed:
// 2 ("Star").
std::string figureLabel(std::size_t index, std::string_view name);

#pragma once

#include <string_view>

// True when `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates and nothing beyond U+10FFFF.
bool isValidUtf8(std::string_view text);

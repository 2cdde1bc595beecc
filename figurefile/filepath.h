#pragma once

#include <cstddef>
#include <string_view>

// The longest name one folder entry may have on the usual file systems, in bytes.
inline constexpr std::size_t MaxFileNameBytes = 255;

// The part after the last slash: the name the file system limits in length.
std::string_view lastPathComponent(std::string_view path);

// Everything up to and including the last slash, empty for a name in the current folder,
// so that prefix + name stays in the same folder as path.
std::string_view folderPrefix(std::string_view path);

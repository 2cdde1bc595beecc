/*
 * Cuts a path at its last slash: "a/b.txt" gives "a/" and "b.txt", and joined in that order they
 * restore the path.
 */
#include "figurefile/filepath.h"

std::string_view lastPathComponent(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folderPrefix(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

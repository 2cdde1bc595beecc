#include "figurefile/savetarget.h"

#include "figurefile/filepath.h"
#include "figurefile/writefailure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int MaxLinkHops = 40;

std::string readLink(const std::string &link)
{
    std::vector<char> text(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
        if (length < 0)
            throw writeFailure(errno);
        if (std::size_t(length) < text.size())
            return std::string(text.data(), std::size_t(length));
        text.resize(text.size() * 2); // a full buffer may have cut the link short
    }
}

} // namespace

std::string resolvedSaveTarget(const std::string &fileName)
{
    std::string path = fileName;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) // a new file, or a link to one; a missing folder shows up later
                return path;
            throw writeFailure(errno);
        }
        if (!S_ISLNK(info.st_mode))
            return path;
        const std::string linkText = readLink(path);
        path = linkText.starts_with('/') ? linkText : std::string(folderPrefix(path)) + linkText;
    }
    throw writeFailure(ELOOP);
}

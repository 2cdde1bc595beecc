/*
 * Moves the calling process into a mount namespace of its own, so that its later mounts can stay
 * apart from the system's. Root needs one unshare; other users also enter a user namespace and map
 * themselves to root in it. An empty string means success, otherwise the text names the failed
 * step.
 */
#include "tests/support/ownmountnamespace.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool writeProcFile(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && written;
}

std::string failure(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

} // namespace

std::string enterOwnMountNamespace()
{
    // Read before unshare, because until the maps are written the new namespace shows placeholder
    // ids.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0)
        return ::unshare(CLONE_NEWNS) == 0 ? std::string() : failure("unshare(CLONE_NEWNS)");

    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return failure("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
    // An unprivileged process may map only its own ids, and only once setgroups is denied.
    if (!writeProcFile("/proc/self/setgroups", "deny"))
        return failure("writing /proc/self/setgroups");
    // For user 1000 this writes "0 1000 1": one id, 0 inside, 1000 outside.
    if (!writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1"))
        return failure("writing /proc/self/uid_map");
    if (!writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return failure("writing /proc/self/gid_map");
    return {};
}

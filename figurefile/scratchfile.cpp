#include "figurefile/scratchfile.h"

#include "figurefile/filepath.h"
#include "figurefile/writefailure.h"
#include "figurefile/writercalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace {

constexpr std::string_view SuffixLetters
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t SuffixLength = 6;
constexpr int CreateAttempts = 100;

// Cuts a name to fit beside the dot and the suffix, never inside a UTF-8 character.
std::string_view shortenedForScratch(std::string_view name)
{
    const std::size_t room = MaxFileNameBytes - 2 - SuffixLength;
    if (name.size() <= room)
        return name;
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

std::string randomSuffix()
{
    thread_local std::mt19937 generator { std::random_device {}() };
    std::uniform_int_distribution<std::size_t> pick(0, SuffixLetters.size() - 1);
    std::string suffix(SuffixLength, ' ');
    for (char &letter : suffix)
        letter = SuffixLetters[pick(generator)];
    return suffix;
}

// Opens a new file next to target and stores its name in path.
int openScratchBeside(std::string_view target, std::string &path)
{
    const std::string stem = std::string(folderPrefix(target)) + '.'
                             + std::string(shortenedForScratch(lastPathComponent(target))) + '.';
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        std::string candidate = stem + randomSuffix();
        const int fd = writerCalls().open(candidate.c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST)
            throw writeFailure(errno);
    }
    throw writeFailure(EEXIST);
}

} // namespace

ScratchFile::ScratchFile(std::string_view target)
    : m_fd(openScratchBeside(target, m_path))
{
}

ScratchFile::~ScratchFile()
{
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

void ScratchFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = writerCalls().write(m_fd.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw writeFailure(errno);
        }
        if (written == 0) // no progress and no error: give up rather than spin
            throw writeFailure(EIO);
        bytes.remove_prefix(std::size_t(written));
    }
}

void ScratchFile::takeOwnerAndMode(const struct stat &replaced)
{
    struct stat own;
    if (::fstat(m_fd.get(), &own) != 0)
        throw writeFailure(errno);
    if (own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) {
        // Only root may give a file away; everyone else saves the figure under their own name.
        if (::fchown(m_fd.get(), replaced.st_uid, replaced.st_gid) != 0) { }
    }
    // After the owner: a change of owner clears the set-user-ID bits.
    const mode_t wanted = replaced.st_mode & 07777;
    if ((own.st_mode & 07777) != wanted && ::fchmod(m_fd.get(), wanted) != 0)
        throw writeFailure(errno);
}

void ScratchFile::syncAndClose()
{
    if (writerCalls().fsync(m_fd.get()) != 0)
        throw writeFailure(errno);
    // Some file systems report a failed write only here; the descriptor is gone either way.
    if (writerCalls().close(m_fd.release()) != 0)
        throw writeFailure(errno);
}

void ScratchFile::replace(const std::string &target)
{
    if (writerCalls().rename(m_path.c_str(), target.c_str()) != 0)
        throw writeFailure(errno);
    m_path.clear();
}

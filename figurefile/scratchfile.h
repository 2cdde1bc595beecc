#pragma once

#include "figurefile/uniquefd.h"

#include <string>
#include <string_view>

struct stat;

// A new hidden file beside the file a save replaces, named ".NAME.XXXXXX".
// Until it has replaced its target it is removed again whichever way the save ends,
// so a failed save leaves nothing behind.
class ScratchFile
{
public:
    // Created with mode 0666 so the umask and the folder's default ACL apply as to any new file.
    // Throws PinelumeError (Write).
    explicit ScratchFile(std::string_view target);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    // Each step throws PinelumeError (Write) when the system reports a failure.
    void takeOwnerAndMode(const struct stat &replaced);
    void write(std::string_view bytes);
    void syncAndClose();
    void replace(const std::string &target);

private:
    std::string m_path; // empty once it has become the target
    UniqueFd m_fd;
};

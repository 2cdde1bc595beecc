#include "figurefile/writefailure.h"

#include "figurefile/systemreason.h"
#include "model/originalmessages.h"

#include <cerrno>

namespace {

int saveCodeFor(int systemError)
{
    switch (systemError) {
    case ENOENT: // a save creates its file, so only a folder on the way can be missing
    case ENOTDIR:
    case ENAMETOOLONG:
        return SaveCode::BadFileName;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return SaveCode::AccessDenied;
    case EMFILE:
    case ENFILE:
        return SaveCode::TooManyOpenFiles;
    default: // shown by its errno
        return 0;
    }
}

// The reason in English: ours for a save code, the system's for the rest.
std::string reasonFor(int saveCode, int systemError)
{
    switch (saveCode) {
    case SaveCode::BadFileName:
        return "no such folder, or not a valid file name";
    case SaveCode::AccessDenied:
        return "permission denied";
    case SaveCode::TooManyOpenFiles:
        return "too many open files";
    default:
        return systemReason(systemError);
    }
}

} // namespace

PinelumeError writeFailure(int systemError)
{
    const int saveCode = saveCodeFor(systemError);
    return PinelumeError(PinelumeError::Kind::Write, reasonFor(saveCode, systemError), systemError,
                         saveCode);
}

PinelumeError writeRefusal(int saveCode, int systemError)
{
    return PinelumeError(PinelumeError::Kind::Write, reasonFor(saveCode, systemError), systemError,
                         saveCode);
}

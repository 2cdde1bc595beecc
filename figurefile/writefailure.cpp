#include "figurefile/writefailure.h"

#include "figurefile/figurefilemessages.h"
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

// The reason: ours for a save code, the system's for the rest.
Message reasonFor(int saveCode, int systemError)
{
    switch (saveCode) {
    case SaveCode::BadFileName:
        return Message::of<FigureFileMessage::NoSuchFolder>();
    case SaveCode::AccessDenied:
        return Message::of<FigureFileMessage::AccessDenied>();
    case SaveCode::TooManyOpenFiles:
        return Message::of<FigureFileMessage::TooManyOpenFiles>();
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

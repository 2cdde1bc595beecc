#include "figurefile/systemreason.h"

#include <cerrno>
#include <cstring>

Message systemReason(int error)
{
    switch (error) {
    case ENOENT:
        return Message::of<MessageId::NoSuchFileOrDirectory>();
    case EACCES:
        return Message::of<MessageId::PermissionDenied>();
    case EISDIR:
        return Message::of<MessageId::IsADirectory>();
    case ENOTDIR:
        return Message::of<MessageId::NotADirectory>();
    case ENOSPC:
        return Message::of<MessageId::NoSpaceLeft>();
    case EROFS:
        return Message::of<MessageId::ReadOnlyFileSystem>();
    case ENAMETOOLONG:
        return Message::of<MessageId::FileNameTooLong>();
    case EIO:
        return Message::of<MessageId::InputOutputError>();
    case EDQUOT:
        return Message::of<MessageId::DiskQuotaExceeded>();
    default:
        break;
    }
    if (const char *description = strerrordesc_np(error))
        return Message::of<MessageId::OtherSystemReason>(description);
    return Message::of<MessageId::SystemErrorNumber>(error);
}

/*
 * Maps an errno value to a message in two tiers: the switch picks a message for the errors listed,
 * and any other value gets the C library's description or, where it has none, the bare number.
 */
#include "figurefile/systemreason.h"

#include "figurefile/figurefilemessages.h"

#include <cerrno>
#include <cstring>

Message systemReason(int error)
{
    switch (error) {
    case ENOENT:
        return Message::of<FigureFileMessage::NoSuchFileOrDirectory>();
    case EACCES:
        return Message::of<FigureFileMessage::PermissionDenied>();
    case EISDIR:
        return Message::of<FigureFileMessage::IsADirectory>();
    case ENOTDIR:
        return Message::of<FigureFileMessage::NotADirectory>();
    case ENOSPC:
        return Message::of<FigureFileMessage::NoSpaceLeft>();
    case EROFS:
        return Message::of<FigureFileMessage::ReadOnlyFileSystem>();
    case ENAMETOOLONG:
        return Message::of<FigureFileMessage::FileNameTooLong>();
    case EIO:
        return Message::of<FigureFileMessage::InputOutputError>();
    case EDQUOT:
        return Message::of<FigureFileMessage::DiskQuotaExceeded>();
    default:
        break;
    }
    // strerrordesc_np is a GNU extension that ignores the locale and returns null for a number it
    // does not know, so a value such as -1 ends in the message carrying the number.
    if (const char *description = strerrordesc_np(error))
        return Message::of<FigureFileMessage::OtherSystemReason>(description);
    return Message::of<FigureFileMessage::SystemErrorNumber>(error);
}

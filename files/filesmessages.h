#pragma once

#include "model/messagetable.h"

// The messages of figures coming in and going out of the window (files/): opening, pasting and
// copying figures.
// Each id has its row in FilesMessageTexts, at its place; model/messagetable.h says how a
// message is added.
enum class FilesMessage {
    CannotCopyFigureLine,
    OnlyOneFile,
    OnlyLocalFiles,
};

// In the order of FilesMessage, which the build checks.
inline constexpr MessageText<FilesMessage> FilesMessageTexts[] = {
    { FilesMessage::CannotCopyFigureLine,
      PINELUME_TR_NOOP("Message", "Cannot copy the figure line: %1") },
    { FilesMessage::OnlyOneFile,
      PINELUME_TR_NOOP("Message", "Only one file can be opened at a time, not %1") },
    { FilesMessage::OnlyLocalFiles,
      PINELUME_TR_NOOP("Message", "Only files on this computer can be opened, not %1") },
};

constexpr std::string_view englishOf(FilesMessage id)
{
    return FilesMessageTexts[std::size_t(id)].english;
}

static_assert(MessageTable::isWellFormed(FilesMessageTexts),
              "FilesMessageTexts: a row out of FilesMessage's order, or a gap in a row's %1..%n");

#pragma once

#include "model/messagetable.h"

// The messages of shows (show/).
// Each id has its row in ShowMessageTexts, at its place; model/messagetable.h says how a
// message is added.
enum class ShowMessage {
    FigureNotALine,
};

// In the order of ShowMessage, which the build checks.
inline constexpr MessageText<ShowMessage> ShowMessageTexts[] = {
    { ShowMessage::FigureNotALine,
      PINELUME_TR_NOOP("Message", "figure %1 cannot be written as a figure line: %2") },
};

constexpr std::string_view englishOf(ShowMessage id)
{
    return ShowMessageTexts[std::size_t(id)].english;
}

static_assert(MessageTable::isWellFormed(ShowMessageTexts),
              "ShowMessageTexts: a row out of ShowMessage's order, or a gap in a row's %1..%n");

#pragma once

#include "model/messagetable.h"

// The messages of the command line's own modes (cli/).
// Each id has its row in CliMessageTexts, at its place; model/messagetable.h says how a message
// is added.
enum class CliMessage {
    LiveListPlaysNothing,
};

// In the order of CliMessage, which the build checks.
inline constexpr MessageText<CliMessage> CliMessageTexts[] = {
    { CliMessage::LiveListPlaysNothing,
      PINELUME_TR_NOOP("Message", "Nothing to play on %1: none of the figures of %2 plays, each "
                                  "lacking a frame, an LED in its blink order, or a delay") },
};

constexpr std::string_view englishOf(CliMessage id)
{
    return CliMessageTexts[std::size_t(id)].english;
}

static_assert(MessageTable::isWellFormed(CliMessageTexts),
              "CliMessageTexts: a row out of CliMessage's order, or a gap in a row's %1..%n");

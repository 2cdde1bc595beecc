#pragma once

#include "model/messagetable.h"

// The messages of the model itself (model/), which other layers tell too: a field's text that is
// not a whole number, and running out of memory.
// Each id has its row in ModelMessageTexts, at its place; model/messagetable.h says how a
// message is added.
enum class ModelMessage {
    NotAWholeNumber,
    OutOfMemory,
};

// In the order of ModelMessage, which the build checks.
inline constexpr MessageText<ModelMessage> ModelMessageTexts[] = {
    { ModelMessage::NotAWholeNumber, PINELUME_TR_NOOP("Message", "'%1' is not a whole number") },
    { ModelMessage::OutOfMemory, PINELUME_TR_NOOP("Message", "out of memory") },
};

constexpr std::string_view englishOf(ModelMessage id)
{
    return ModelMessageTexts[std::size_t(id)].english;
}

static_assert(MessageTable::isWellFormed(ModelMessageTexts),
              "ModelMessageTexts: a row out of ModelMessage's order, or a gap in a row's %1..%n");

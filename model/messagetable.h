#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

// Marks a message's English for lupdate, which reads it as QT_TRANSLATE_NOOP (see
// translations/CMakeLists.txt), and stands for the English itself.
#define PINELUME_TR_NOOP(context, text) text

// Each library owns the messages it tells the user, in a header of its own named after it
// (model/modelmessages.h, figurefile/figurefilemessages.h, treelink/treelinkmessages.h...):
// - an enum class of their ids, ModelMessage, FigureFileMessage...;
// - its table, ModelMessageTexts..., one MessageText for each id, in the enum's order, that
//   writes the message's English once as PINELUME_TR_NOOP("Message", "..."): %1..%9 stand for
//   its arguments (Message), numbered from 1 without a gap;
// - englishOf() of its ids, which Message::of finds beside the enum, and a static_assert that
//   MessageTable::isWellFormed() holds for its table.
// The French is in translations/pinelume_fr.ts, in the context "Message"; messages/ looks it up
// by the English, so no two messages share their English, in one library or in two.
//
// A new message is a new id in its library's enum and a new row in its table, in the same
// place; `make translations` then adds it to the .ts file, where its French is written. A
// library's first message is a new header as above; its folder is then named among the folders
// lupdate reads (translations/CMakeLists.txt) and its table among those the tests go through
// (tests/support/messagetables.h).

// A row of a library's table of messages.
template<typename Id> struct MessageText {
    Id id;
    std::string_view english; // a string literal, so it ends in a NUL that data() reaches
};

// The ids of one library's messages: an enum whose englishOf() is declared beside it.
template<typename Id>
concept MessageIdEnum
        = std::is_enum_v<Id> && std::is_same_v<decltype(englishOf(Id())), std::string_view>;

// The highest %n of a pattern: how many arguments its message takes.
constexpr int placeholderCount(std::string_view pattern)
{
    int count = 0;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] == '%' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9')
            count = pattern[i + 1] - '0' > count ? pattern[i + 1] - '0' : count;
    }
    return count;
}

namespace MessageTable {

constexpr bool holdsPlaceholder(std::string_view pattern, int number)
{
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] == '%' && pattern[i + 1] == '0' + number)
            return true;
    }
    return false;
}

// Each row at its id's place, and its placeholders %1..%n without a gap.
template<typename Id, std::size_t Count>
constexpr bool isWellFormed(const MessageText<Id> (&texts)[Count])
{
    for (std::size_t i = 0; i < Count; ++i) {
        if (std::size_t(texts[i].id) != i)
            return false;
        const std::string_view english = texts[i].english;
        for (int number = 1; number <= placeholderCount(english); ++number) {
            if (!holdsPlaceholder(english, number))
                return false;
        }
    }
    return true;
}

} // namespace MessageTable

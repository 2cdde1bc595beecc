/*
 * Picks one figure out of a list by the choice given. selectFigure answers an empty choice with
 * the only figure, sends an all-digit one to figureAtPosition and any other to figureNamed; each
 * path either returns a figure or throws with a message that helps to choose again. The result is
 * a reference into the caller's vector, so it is valid only as long as that vector is left
 * unchanged.
 */
#include "figurefile/figureselection.h"

#include "figurefile/figurefilemessages.h"
#include "figurefile/figurename.h"
#include "model/pinelumeerror.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool isPosition(std::string_view choice)
{
    // all_of is true for empty text, so selectFigure must deal with an empty choice before asking
    // this.
    return std::all_of(choice.begin(), choice.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "Red" as a message quotes it.
std::string quotedName(std::string_view name)
{
    return "\"" + std::string(name) + "\"";
}

// "1 "Red", 2 "Fast", 3 (no name)": each figure by its position and its name; a name holding a
// control character would break the message's line.
MessageArgument figureList(const std::vector<NamedFigure> &figures)
{
    std::vector<MessageArgument> list;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const std::string &name = figures[i].name;
        if (name.empty())
            list.emplace_back(Message::of<FigureFileMessage::FigureWithoutName>(i + 1));
        else if (holdsControlCharacter(name))
            list.emplace_back(Message::of<FigureFileMessage::FigureWithControlCharacter>(i + 1));
        else
            list.emplace_back(std::to_string(i + 1) + " " + quotedName(name));
    }
    return MessageArgument::list(std::move(list));
}

Message figureCount(std::size_t count)
{
    if (count == 1)
        return Message::of<FigureFileMessage::OneFigure>();
    return Message::of<FigureFileMessage::Figures>(count);
}

PinelumeError selectionError(Message message)
{
    // Failures here are of kind Export, whereas reading a figure file throws kind Read, so a
    // caller can tell them apart.
    return PinelumeError(PinelumeError::Kind::Export, std::move(message));
}

const NamedFigure &figureAtPosition(const std::vector<NamedFigure> &figures,
                                    std::string_view choice, std::string_view source)
{
    std::size_t position = 0; // stays 0, out of range, when the digits overflow
    // Leading zeros count for nothing, so "02" picks the second figure. Positions start at 1, so
    // "0" fails the range test together with an overflow.
    std::from_chars(choice.data(), choice.data() + choice.size(), position);
    if (position >= 1 && position <= figures.size())
        return figures[position - 1];

    // Reached only for a position out of range. The choice is all digits, so it goes into the
    // messages without the control character test that figureNamed makes.
    const Message count = figureCount(figures.size());
    // A name of digits only can still be picked, by its position.
    const auto named = std::find_if(figures.begin(), figures.end(),
                                    [choice](const NamedFigure &f) { return f.name == choice; });
    if (named == figures.end() && figures.size() == 1)
        throw selectionError(Message::of<FigureFileMessage::PositionNotOne>(source, count, choice));
    if (named == figures.end()) {
        throw selectionError(Message::of<FigureFileMessage::PositionOutOfRange>(
                source, count, choice, figures.size()));
    }
    // With two figures of which the first is called "2024", the choice "2024" is out of range, and
    // the message can point to position 1.
    const std::size_t namedPosition = std::size_t(named - figures.begin()) + 1;
    if (figures.size() == 1) {
        throw selectionError(Message::of<FigureFileMessage::PositionNotOneNamed>(
                source, count, choice, choice, namedPosition));
    }
    throw selectionError(Message::of<FigureFileMessage::PositionOutOfRangeNamed>(
            source, count, choice, figures.size(), choice, namedPosition));
}

const NamedFigure &figureNamed(const std::vector<NamedFigure> &figures, std::string_view choice,
                               std::string_view source)
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // Matches are all collected instead of stopping at the first, so that a shared name is
        // refused with its positions rather than silently giving one of them.
        if (figures[i].name == choice)
            positions.push_back(i + 1);
    }
    if (positions.size() == 1)
        return figures[positions.front() - 1];

    if (positions.empty() && holdsControlCharacter(choice)) {
        throw selectionError(Message::of<FigureFileMessage::NoFigureOfTheNameGiven>(
                source, figureList(figures)));
    }
    if (positions.empty()) {
        throw selectionError(Message::of<FigureFileMessage::NoFigureNamed>(
                source, quotedName(choice), figureList(figures)));
    }
    std::string list;
    for (const std::size_t position : positions)
        list += (list.empty() ? "" : ", ") + std::to_string(position);
    if (holdsControlCharacter(choice)) {
        throw selectionError(Message::of<FigureFileMessage::SeveralFiguresOfTheNameGiven>(
                source, figureCount(positions.size()), list));
    }
    throw selectionError(Message::of<FigureFileMessage::SeveralFiguresNamed>(
            source, figureCount(positions.size()), quotedName(choice), list));
}

} // namespace

const NamedFigure &selectFigure(const std::vector<NamedFigure> &figures, std::string_view choice,
                                std::string_view source)
{
    if (choice.empty()) {
        if (figures.size() == 1)
            return figures.front();
        throw selectionError(Message::of<FigureFileMessage::PickOneOfSeveral>(
                source, figureCount(figures.size()), figureList(figures)));
    }
    // The digit test comes before the name search, so the choice "2" means the second figure even
    // when another one is named "2".
    if (isPosition(choice))
        return figureAtPosition(figures, choice, source);
    return figureNamed(figures, choice, source);
}

#include "figurefile/figureselection.h"

#include "figurefile/figurename.h"
#include "model/pinelumeerror.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool isPosition(std::string_view choice)
{
    return std::all_of(choice.begin(), choice.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name as a message shows it; one holding a control character would break the message's line.
std::string quotedName(std::string_view name)
{
    if (name.empty())
        return "(no name)";
    if (holdsControlCharacter(name))
        return "(a name with a control character)";
    return "\"" + std::string(name) + "\"";
}

// "1 "Red", 2 "Fast", 3 (no name)": each figure by its position and its name.
std::string figureList(const std::vector<NamedFigure> &figures)
{
    std::string list;
    for (std::size_t i = 0; i < figures.size(); ++i)
        list += (i == 0 ? "" : ", ") + std::to_string(i + 1) + " " + quotedName(figures[i].name);
    return list;
}

std::string figureCount(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " figure" : " figures");
}

const NamedFigure &figureAtPosition(const std::vector<NamedFigure> &figures,
                                    std::string_view choice, std::string_view source)
{
    std::size_t position = 0; // stays 0, out of range, when the digits overflow
    std::from_chars(choice.data(), choice.data() + choice.size(), position);
    if (position >= 1 && position <= figures.size())
        return figures[position - 1];

    std::string message
            = std::string(source) + " holds " + figureCount(figures.size()) + "; --figure "
              + std::string(choice) + " must be "
              + (figures.size() == 1 ? "1" : "from 1 to " + std::to_string(figures.size()));
    // A name of digits only can still be picked, by its position.
    const auto named = std::find_if(figures.begin(), figures.end(),
                                    [choice](const NamedFigure &f) { return f.name == choice; });
    if (named != figures.end()) {
        message += " (digits are a position: the figure named \"" + std::string(choice)
                   + "\" is --figure " + std::to_string(named - figures.begin() + 1) + ")";
    }
    throw PinelumeError(PinelumeError::Kind::Export, message);
}

const NamedFigure &figureNamed(const std::vector<NamedFigure> &figures, std::string_view choice,
                               std::string_view source)
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].name == choice)
            positions.push_back(i + 1);
    }
    if (positions.size() == 1)
        return figures[positions.front() - 1];

    const std::string name = holdsControlCharacter(choice) ? "of the name given"
                                                           : "named " + quotedName(choice);
    if (positions.empty()) {
        throw PinelumeError(PinelumeError::Kind::Export, std::string(source) + " holds no figure "
                                                                 + name + "; its figures are "
                                                                 + figureList(figures));
    }
    std::string list;
    for (const std::size_t position : positions)
        list += (list.empty() ? "" : ", ") + std::to_string(position);
    throw PinelumeError(PinelumeError::Kind::Export,
                        std::string(source) + " holds " + figureCount(positions.size()) + " " + name
                                + " (" + list + "); pick one with --figure N");
}

} // namespace

const NamedFigure &selectFigure(const std::vector<NamedFigure> &figures, std::string_view choice,
                                std::string_view source)
{
    if (choice.empty()) {
        if (figures.size() == 1)
            return figures.front();
        throw PinelumeError(PinelumeError::Kind::Export,
                            std::string(source) + " holds " + figureCount(figures.size()) + " ("
                                    + figureList(figures)
                                    + "); pick one with --figure NAME or --figure N");
    }
    if (isPosition(choice))
        return figureAtPosition(figures, choice, source);
    return figureNamed(figures, choice, source);
}

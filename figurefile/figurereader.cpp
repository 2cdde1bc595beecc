/*
 * Finds the figure lines in a text or file and turns each into a named figure. ReadFigureFile
 * loads the whole file within the size limit and passes it to ReadFigureText, which cuts it into
 * lines and hands them to scanLine. That step judges only the shape of a line; figureOf then
 * converts the numbers and checks the name, and its failures end the whole read. A ScannedLine
 * holds views into the text being read, so it must not outlive that text.
 */
#include "figurefile/figurereader.h"

#include "figurefile/figurefilemessages.h"
#include "figurefile/systemreason.h"
#include "figurefile/uniquefd.h"
#include "figurefile/utf8check.h"
#include "model/modelmessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view CallName = "SomeOne";
constexpr std::size_t NumbersPerLine = 10;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// An optional sign and at least one decimal digit, and nothing else.
bool isDecimalInteger(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// What one line holds: a figure, something that only starts like one (and why it is none),
// or anything else.
struct ScannedLine {
    // numbers and name are set only for Figure, whyNot only for NearMiss, so test kind before
    // reading them.
    enum Kind { Other, NearMiss, Figure } kind = Other;
    std::array<std::string_view, NumbersPerLine> numbers {};
    std::string_view name;
    std::optional<Message> whyNot;
};

ScannedLine nearMiss(Message reason)
{
    ScannedLine scanned;
    scanned.kind = ScannedLine::NearMiss;
    scanned.whyNot = std::move(reason);
    return scanned;
}

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

bool takeToken(std::string_view &rest, std::string_view token)
{
    const std::string_view after = skipBlanks(rest);
    if (!after.starts_with(token))
        return false;
    rest = after.substr(token.size());
    return true;
}

ScannedLine scanLine(std::string_view line)
{
    std::string_view rest = line;
    // Nothing is a near miss until both the call name and the parenthesis are found: "SomeOneElse
    // (1)" matches the name but then fails on "Else", and is passed over like other program text.
    if (!takeToken(rest, CallName) || !takeToken(rest, "("))
        return {};

    // The arguments up to the closing parenthesis, each checked to be a number.
    const std::size_t close = rest.find(')');
    // Without a closing parenthesis close is npos and this takes the rest of the line, so a bad
    // number is reported before the missing parenthesis.
    const std::string_view arguments = rest.substr(0, close);
    std::vector<std::string_view> numbers;
    // Blank parentheses hold zero numbers, not one empty one, and fall through to the count check.
    // A lone comma, as in "( , )", does enter the loop and is reported as a missing number.
    if (!trimmedBlanks(arguments).empty() || arguments.find(',') != std::string_view::npos) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = arguments.find(',', start);
            // For the last argument comma is npos, and substr cuts the oversized count at the end
            // of the text. A trailing comma leaves start equal to the size, which substr accepts,
            // giving an empty argument.
            const std::string_view argument = trimmedBlanks(arguments.substr(start, comma - start));
            if (argument.empty())
                return nearMiss(Message::of<FigureFileMessage::NumberMissing>());
            if (!isDecimalInteger(argument))
                return nearMiss(Message::of<ModelMessage::NotAWholeNumber>(argument));
            numbers.push_back(argument);
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }
    if (close == std::string_view::npos)
        return nearMiss(Message::of<FigureFileMessage::NoParenthesisAfterNumbers>());
    if (numbers.size() == 1)
        return nearMiss(Message::of<FigureFileMessage::OneNumberNotTen>(NumbersPerLine));
    if (numbers.size() != NumbersPerLine)
        return nearMiss(
                Message::of<FigureFileMessage::NumbersNotTen>(numbers.size(), NumbersPerLine));
    rest = rest.substr(close + 1);
    if (!takeToken(rest, ";"))
        return nearMiss(Message::of<FigureFileMessage::NoSemicolonAfterParenthesis>());
    rest = skipBlanks(rest);
    if (!rest.empty() && !rest.starts_with("//"))
        return nearMiss(Message::of<FigureFileMessage::MoreAfterSemicolon>());

    ScannedLine scanned;
    scanned.kind = ScannedLine::Figure;
    std::copy(numbers.begin(), numbers.end(), scanned.numbers.begin());
    // Drops the two slashes only: blanks after them belong to the name, and "//" alone gives an
    // empty name just as no comment does.
    if (!rest.empty())
        scanned.name = rest.substr(2);
    return scanned;
}

// A number as quoted in a message: very long digit strings are cut short.
std::string quotedNumber(std::string_view number)
{
    constexpr std::size_t Longest = 24;
    if (number.size() <= Longest)
        return std::string(number);
    // A 30-digit number becomes its first 20 characters and an ellipsis. The text has passed
    // isDecimalInteger, so it is all ASCII and the cut cannot split a character.
    return std::string(number.substr(0, Longest - 4)) + "\u2026";
}

std::optional<std::int32_t> toInt32(std::string_view number)
{
    // Needs text that passed isDecimalInteger: front() on an empty view is undefined, and the loop
    // takes each character for a digit.
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-')
        number.remove_prefix(1);
    // The negative range reaches one further: 2147483648 is accepted after a minus sign, but
    // without one the limit is 2147483647.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
    std::uint64_t magnitude = 0;
    for (const char digit : number) {
        magnitude = magnitude * 10 + std::uint64_t(digit - '0');
        if (magnitude > limit) // checked at each digit, so the sum never nears 64 bits
            return std::nullopt;
    }
    // Negating in unsigned arithmetic avoids signed overflow: a magnitude of 2147483648 wraps to
    // itself and converts to the lowest int32_t.
    return negative ? std::int32_t(0u - std::uint32_t(magnitude)) : std::int32_t(magnitude);
}

NamedFigure figureOf(const ScannedLine &scanned, std::string_view source, std::size_t line)
{
    std::array<std::int32_t, NumbersPerLine> values;
    for (std::size_t i = 0; i < NumbersPerLine; ++i) {
        const std::optional<std::int32_t> value = toInt32(scanned.numbers[i]);
        if (!value) {
            // The line already has the full form of a figure, so an oversized number ends the read
            // instead of being passed over as a near miss.
            throw PinelumeError(PinelumeError::Kind::Read,
                                Message::of<FigureFileMessage::NumberTooLarge>(
                                        source, line, quotedNumber(scanned.numbers[i])));
        }
        values[i] = *value;
    }
    if (!isValidUtf8(scanned.name)) {
        throw PinelumeError(PinelumeError::Kind::Read,
                            Message::of<FigureFileMessage::NameNotUtf8>(source, line));
    }

    // The order the writer puts them in: frames, the eight slots, the delay.
    NamedFigure named;
    named.figure.FrameCount = values[0];
    std::copy(values.begin() + 1, values.begin() + 9, named.figure.BlinkOrder.begin());
    named.figure.DelayMs = values[9];
    named.name = std::string(scanned.name);
    return named;
}

PinelumeError cannotRead(const std::string &path, int error)
{
    return PinelumeError(PinelumeError::Kind::Read,
                         Message::of<FigureFileMessage::CannotRead>(path, systemReason(error)),
                         error);
}

PinelumeError tooLarge(const std::string &path)
{
    return PinelumeError(
            PinelumeError::Kind::Read,
            Message::of<FigureFileMessage::FileTooLarge>(path, MaxFigureFileBytes / (1024 * 1024)));
}

std::string readWholeFile(const std::string &path)
{
    // c_str() would end at an embedded null character and open a different, shorter path.
    if (path.find('\0') != std::string::npos)
        throw cannotRead(path, EINVAL);
    // Without O_NONBLOCK, opening a pipe nobody writes to would wait for ever.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.isOpen())
        throw cannotRead(path, errno);
    // The flag was only for the open. With it left on, reading a pipe whose writer has nothing
    // ready would fail with EAGAIN instead of waiting.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags == -1 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) == -1)
        throw cannotRead(path, errno);

    struct stat info;
    if (::fstat(fd.get(), &info) != 0)
        throw cannotRead(path, errno);
    const bool regular = S_ISREG(info.st_mode);
    // st_size tells the length only for regular files, so pipes and devices rely on the check
    // inside the read loop. A file of exactly MaxFigureFileBytes is accepted.
    if (regular && std::uintmax_t(info.st_size) > MaxFigureFileBytes)
        throw tooLarge(path);

    // Read one byte past the limit, so that a file that grew or a device that never ends is
    // caught as well.
    std::string contents;
    contents.reserve(regular ? std::size_t(info.st_size) : 0);
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw cannotRead(path, errno);
        }
        if (got == 0)
            break;
        contents.append(buffer, std::size_t(got));
        if (contents.size() > MaxFigureFileBytes)
            throw tooLarge(path);
    }
    return contents;
}

} // namespace

std::vector<NamedFigure> ReadFigureText(std::string_view text, std::string_view source)
{
    // A byte order mark left in place would keep a figure on the first line from matching the call
    // name.
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());

    std::vector<NamedFigure> figures;
    std::optional<Message> firstNearMiss;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end - pos);
        // A CR at the very end of the text is what is left of a CR LF cut short.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        ++lineNumber;

        const ScannedLine scanned = scanLine(line);
        if (scanned.kind == ScannedLine::Figure) {
            figures.push_back(figureOf(scanned, source, lineNumber));
        } else if (scanned.kind == ScannedLine::NearMiss && !firstNearMiss) {
            // Only the first near miss is kept, and it is used only when the text holds no figure
            // at all.
            firstNearMiss = Message::of<FigureFileMessage::NoFigureLineButNearMiss>(
                    source, lineNumber, *scanned.whyNot);
        }
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }

    if (figures.empty()) {
        throw PinelumeError(
                PinelumeError::Kind::Read,
                firstNearMiss.value_or(Message::of<FigureFileMessage::NoFigureLine>(source)));
    }
    return figures;
}

std::vector<NamedFigure> ReadFigureFile(const std::string &path)
{
    return ReadFigureText(readWholeFile(path), path);
}

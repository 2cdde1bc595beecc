/*
 * Recognises a finished English sentence by the pattern it was made from and words it again in the
 * user's language. translated hands the text to translatedIfKnown, which tries the table of
 * patterns in order; matches cuts the text at a pattern's placeholders, and filledIn puts the
 * parts into the translated pattern. A part marked as a message goes back through
 * translatedIfKnown, so a reason inside a sentence is translated too. The table's texts must equal
 * the sentences letter for letter, or their patterns do not match.
 */
#include "messages/usermessage.h"

#include <QCoreApplication>
#include <QList>

#include <optional>
#include <variant>

namespace UserMessage {

namespace {

    // A pattern: its %1..%9 stand for the names and numbers of one message. `inner` has bit n
    // set when %n is itself a message. A Fragment is only ever found inside another message; a
    // Known pattern is a whole message whose inner messages are known ones, since it could
    // match almost any text.
    enum Use { Whole, Fragment, Known };
    // The defaults suit a whole message without inner ones, so such a row needs only its text; a
    // Fragment writes an `inner` of 0 to reach `use`.
    struct Pattern {
        const char *text;
        unsigned inner = 0;
        Use use = Whole;
    };

    // Bit 0 is unused, as placeholders start at %1. In the table below, a pattern ending in a
    // placeholder takes all the rest of the text, so a longer one that starts the same has to
    // stand before it: placed after "must be from 1 to %4", the row that goes on with "(digits are
    // a position" would lose its sentences to that row, with the tail swallowed by %4.
    // QT_TRANSLATE_NOOP only marks a text for translation; the lookup happens in
    // translatedIfKnown.
    constexpr unsigned Inner1 = 1U << 1, Inner2 = 1U << 2, Inner3 = 1U << 3;

    // Ordered as the libraries build them, outer messages first.
    constexpr Pattern Patterns[] = {
        // Reading figures (figurefile/figurereader.cpp)
        { QT_TRANSLATE_NOOP("UserMessage", "Cannot read %1: %2"), Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "%1 is larger than %2 MiB, too large for a figure file") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "%1 holds no figure line (line %2 starts like one but %3)"),
          Inner3 },
        { QT_TRANSLATE_NOOP("UserMessage", "%1 holds no figure line") },
        { QT_TRANSLATE_NOOP("UserMessage", "%1, line %2: the number %3 does not fit in 32 bits") },
        { QT_TRANSLATE_NOOP("UserMessage", "%1, line %2: the name is not valid UTF-8") },
        { QT_TRANSLATE_NOOP("UserMessage", "a number is missing"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "'%1' is not a whole number"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "has no ')' after its numbers"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "has 1 number, not %1"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "has %1 numbers, not %2"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "has no ';' after ')'"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "goes on after ';' with more than a // comment"), 0,
          Fragment },

        // Writing files and saving (figurefile/)
        { QT_TRANSLATE_NOOP("UserMessage", "Cannot save the figure: %1"), Inner1 },
        { QT_TRANSLATE_NOOP("UserMessage", "Cannot copy the figure line: %1"), Inner1 },
        { QT_TRANSLATE_NOOP("UserMessage", "Cannot export figure %1 into the program: %2."),
          Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "Cannot write %1: a program of %2 figures could take up to %3 bytes "
                            "of flash, more than the %4 bytes the board has beside its "
                            "bootloader; export fewer figures.") },
        { QT_TRANSLATE_NOOP("UserMessage", "Cannot write %1: %2"), Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage", "Cannot export %1: %2"), Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage", "no such folder, or not a valid file name"), 0,
          Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "permission denied"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "too many open files"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "the name holds a control character (%1), which cannot stay inside "
                            "the comment of its program line") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "the name ends in a backslash, which would carry its comment on into "
                            "the next program line") },
        // The system's reasons that files meet most (strerrordesc_np, always English).
        { QT_TRANSLATE_NOOP("UserMessage", "No such file or directory"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "Permission denied"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "Is a directory"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "Not a directory"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "No space left on device"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "Read-only file system"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "File name too long"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "Input/output error"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "Disk quota exceeded"), 0, Fragment },

        // Animations (animation/)
        { QT_TRANSLATE_NOOP("UserMessage", "the file name must end in %1") },
        { QT_TRANSLATE_NOOP("UserMessage", "the figure plays nothing: its frame count is %1") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "the figure plays nothing: no step of its blink order holds an LED "
                            "(0 to 7)") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "the figure makes %1 animation frames, more than the %2 an animation "
                            "may have") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "a frame lasts %1 ms, longer than the %2 ms a GIF frame can last") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "a frame lasts %1 ms, longer than the %2 ms a WebP frame can last") },
        { QT_TRANSLATE_NOOP("UserMessage", "%1: %2"), Inner2, Known }, // an export's warning
        { QT_TRANSLATE_NOOP("UserMessage",
                            "frames shorter than 20 ms last 20 ms in a GIF, so the animation runs "
                            "slower than the figure"),
          0, Fragment },

        // The show for the tree's board (firmware/showcodec.cpp)
        { QT_TRANSLATE_NOOP("UserMessage",
                            "LED %1 is wired to pin %2, but the tree's LEDs take Arduino pins 2 "
                            "to 19.") },
        { QT_TRANSLATE_NOOP("UserMessage", "LEDs %1 and %2 are both wired to pin %3.") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "The list has %1 figures that play, far more than the tree holds.") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "The %1 figures that play take %2 bytes on the tree, which holds %3 "
                            "(at least %4 figures of any numbers).") },

        // Picking a figure (files/figuresource.cpp, figurefile/figureselection.cpp,
        // cli/treecommand.cpp)
        { QT_TRANSLATE_NOOP("UserMessage", "Only one file can be opened at a time, not %1") },
        { QT_TRANSLATE_NOOP("UserMessage", "Only files on this computer can be opened, not %1") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "%1 holds %2 (%3); pick one with --figure NAME or --figure N"),
          Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "%1 holds %2; --figure %3 must be from 1 to %4 (digits are a "
                            "position: the figure named \"%5\" is --figure %6)"),
          Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "%1 holds %2; --figure %3 must be 1 (digits are a position: the "
                            "figure named \"%4\" is --figure %5)"),
          Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage", "%1 holds %2; --figure %3 must be from 1 to %4"),
          Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage", "%1 holds %2; --figure %3 must be 1"), Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage", "%1 holds no figure named %2; its figures are %3") },
        { QT_TRANSLATE_NOOP("UserMessage",
                            "%1 holds no figure of the name given; its figures are %2") },
        { QT_TRANSLATE_NOOP("UserMessage", "%1 holds %2 named %3 (%4); pick one with --figure N"),
          Inner2 },
        { QT_TRANSLATE_NOOP("UserMessage", "1 figure"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "%1 figures"), 0, Fragment },
        { QT_TRANSLATE_NOOP("UserMessage", "--pins takes the 8 pins of LEDs 0..7, not %1") },
        { QT_TRANSLATE_NOOP("UserMessage", "--pins: '%1' is not a pin number (2..19)") },
    };

    // A pattern cut at its placeholders: text to match as it is, or the number of an argument.
    using Piece = std::variant<QString, int>;

    // Cuts "Cannot read %1: %2" into "Cannot read ", 1, ": ", 2. An empty literal is never stored,
    // which matches relies on when it searches for the next one. A "%" not followed by 1 to 9
    // stays in the literal.
    QList<Piece> piecesOf(const char *pattern)
    {
        const QString text = QString::fromUtf8(pattern);
        QList<Piece> pieces;
        QString literal;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1'
                && text[i + 1] <= u'9') {
                if (!literal.isEmpty())
                    pieces += std::exchange(literal, QString());
                pieces += int(text[++i].unicode() - u'0');
            } else {
                literal += text[i];
            }
        }
        if (!literal.isEmpty())
            pieces += literal;
        return pieces;
    }

    // One list of pieces for each row of Patterns, in the same order, since translatedIfKnown uses
    // one index for both. Built by the first call and kept for the rest of the run.
    const QList<QList<Piece>> &patternPieces()
    {
        static const QList<QList<Piece>> pieces = [] {
            QList<QList<Piece>> all;
            for (const Pattern &pattern : Patterns)
                all += piecesOf(pattern.text);
            return all;
        }();
        return pieces;
    }

    // Declared early because it and matches call each other: an inner message is looked up in the
    // same table as an outer one.
    std::optional<QString> translatedIfKnown(QStringView message, bool asPart);

    // Matches `text` against pieces[at..]; each argument takes the shortest text that lets the
    // rest match. With `strict`, an inner message must be one a pattern knows, so that a name
    // holding ": " is not cut there.
    bool matches(QStringView text, const QList<Piece> &pieces, qsizetype at, unsigned inner,
                 bool strict, QStringList &arguments)
    {
        // The text has to be used up along with the pattern, so "1 figures" does not pass for "1
        // figure".
        if (at == pieces.size())
            return text.isEmpty();
        if (const auto *literal = std::get_if<QString>(&pieces[at])) {
            return text.startsWith(*literal)
                   && matches(text.sliced(literal->size()), pieces, at + 1, inner, strict,
                              arguments);
        }
        const int number = std::get<int>(pieces[at]);
        // Stores the text for this placeholder, or refuses it. Text not marked as a message is
        // stored as it is. A marked one is translated; when no pattern knows it, strict matching
        // refuses it and loose matching keeps its own words. A value left by an attempt that fails
        // later is overwritten by the next attempt.
        const auto take = [&](QStringView argument) {
            if (!(inner & (1U << number))) {
                arguments[number] = argument.toString();
                return true;
            }
            const std::optional<QString> known = translatedIfKnown(argument, true);
            if (strict && !known)
                return false;
            arguments[number] = known.value_or(argument.toString());
            return true;
        };
        // A last placeholder has no literal to stop at and takes all the rest, even an empty text.
        if (at + 1 == pieces.size())
            return take(text);
        // Two placeholders side by side would make std::get throw std::bad_variant_access here, so
        // a new pattern needs text between them.
        const QString &next = std::get<QString>(pieces[at + 1]); // placeholders never touch
        // Tries each place where the next literal occurs, from the left. In "Cannot read a: b:
        // permission denied" the first ": " leaves "b: permission denied", which strict matching
        // does not know; the second gives %1 = "a: b" and a known reason. The literal stays at the
        // front of the sliced text, where the next step checks and drops it.
        for (qsizetype end = text.indexOf(next); end >= 0; end = text.indexOf(next, end + 1)) {
            if (take(text.first(end))
                && matches(text.sliced(end), pieces, at + 1, inner, strict, arguments))
                return true;
        }
        return false;
    }

    // The pattern's translation with the arguments put in, in one pass, so that an argument
    // holding "%2" stays as it is.
    QString filledIn(const QString &translation, const QStringList &arguments)
    {
        // `arguments` is indexed by the digit itself, slot 0 staying unused. A translation may
        // reorder or repeat the placeholders; a number that the pattern lacks gives an empty text.
        QString text;
        for (qsizetype i = 0; i < translation.size(); ++i) {
            if (translation[i] == u'%' && i + 1 < translation.size() && translation[i + 1] >= u'1'
                && translation[i + 1] <= u'9') {
                text += arguments[translation[++i].unicode() - u'0'];
            } else {
                text += translation[i];
            }
        }
        return text;
    }

    // Returns nothing when no pattern fits, which is how matches learns that a cut left an unknown
    // inner message. `asPart` says that the text was found inside another message.
    std::optional<QString> translatedIfKnown(QStringView message, bool asPart)
    {
        const QList<QList<Piece>> &pieces = patternPieces();
        // The whole table is tried strictly before any loose match, so a reading whose inner
        // messages are all known wins. Only the second pass accepts "Cannot read a: odd reason",
        // translating the frame and leaving "odd reason" as it is.
        for (const bool strict : { true, false }) {
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                const Pattern &pattern = Patterns[i];
                // The Known pattern "%1: %2" fits any text holding ": ", so it counts only for a
                // whole text, and only in the strict pass, where its %2 must be a message the
                // table knows.
                if ((pattern.use == Fragment && !asPart)
                    || (pattern.use == Known && (asPart || !strict)))
                    continue;
                // A fresh list for each pattern keeps the leftovers of a failed one out of the
                // next.
                QStringList arguments(10);
                if (matches(message, pieces[i], 0, pattern.inner, strict, arguments)) {
                    return filledIn(QCoreApplication::translate("UserMessage", pattern.text),
                                    arguments);
                }
            }
        }
        return std::nullopt;
    }

} // namespace

// Text that no pattern fits comes back unchanged, and so does a bare fragment such as "1 figure",
// since this asks for whole messages.
QString translated(const QString &message)
{
    return translatedIfKnown(message, false).value_or(message);
}

// The length is passed on because a string_view need not end in a null byte.
QString translated(std::string_view message)
{
    return translated(QString::fromUtf8(message.data(), qsizetype(message.size())));
}

} // namespace UserMessage

/*
 * Pairs each message id with its English text and finds the text by using the id as an index into
 * the table. Code that reports a problem names an id and passes the values for its placeholders,
 * as WriteFigureFile does with a file name and a reason. Some texts are fragments that fill a
 * placeholder of another, so rewording one can break the sentence around it. Ids and rows have to
 * be added, moved or removed together.
 */
#pragma once

#include "model/messagetable.h"

// The messages of the figure files (figurefile/): reading figures, writing files and saving,
// the system's reasons, and picking the figure to export.
// Each id has its row in FigureFileMessageTexts, at its place; model/messagetable.h says how a
// message is added.
enum class FigureFileMessage {
    // Reading figures
    CannotRead,
    FileTooLarge,
    NoFigureLineButNearMiss,
    NoFigureLine,
    NumberTooLarge,
    NameNotUtf8,
    NumberMissing,
    NoParenthesisAfterNumbers,
    // The singular has its count written out, so %1 is the number expected; in NumbersNotTen %1 is
    // the number found and %2 the number expected.
    OneNumberNotTen,
    NumbersNotTen,
    NoSemicolonAfterParenthesis,
    MoreAfterSemicolon,

    // Writing files and saving
    CannotSaveFigure,
    // %2 is the message of the error caught in WriteFigureFile, so the reasons below carry no file
    // name of their own.
    CannotWrite,
    NoSuchFolder,
    AccessDenied,
    TooManyOpenFiles,
    NameHoldsControlCharacter,
    // In C and C++ a backslash at the end of a line joins the next line to it, even in a //
    // comment, so the following program line would vanish into the comment.
    NameEndsInBackslash,
    // The system's reasons that files meet most, worded as the C library words them
    NoSuchFileOrDirectory,
    PermissionDenied,
    IsADirectory,
    NotADirectory,
    NoSpaceLeft,
    ReadOnlyFileSystem,
    FileNameTooLong,
    InputOutputError,
    DiskQuotaExceeded,
    OtherSystemReason,
    SystemErrorNumber,

    // Picking the figure to export
    PickOneOfSeveral,
    // For digits that are also a figure's name: asking for 7 in a file of 3 figures can answer
    // that the figure named "7" is --figure 2. %5 is that name and %6 its position.
    PositionOutOfRangeNamed,
    // There is no upper limit to fill in, so the name and its position move down to %4 and %5.
    PositionNotOneNamed,
    PositionOutOfRange,
    // Covers a file of one figure, where PositionOutOfRange would say "from 1 to 1".
    PositionNotOne,
    NoFigureNamed,
    // Leaves the name out, so the list of figures is %2 here but %3 in NoFigureNamed.
    NoFigureOfTheNameGiven,
    // Offers only the position, because a name that several figures share cannot pick one.
    SeveralFiguresNamed,
    SeveralFiguresOfTheNameGiven,
    // This and Figures are the counts that fill %2 where a file "holds %2", as in "holds 3
    // figures".
    OneFigure,
    Figures,
    FigureWithoutName,
    // Tells of the control character without having the name itself in the text.
    FigureWithControlCharacter,
};

// In the order of FigureFileMessage, which the build checks.
inline constexpr MessageText<FigureFileMessage> FigureFileMessageTexts[] = {
    { FigureFileMessage::CannotRead, PINELUME_TR_NOOP("Message", "Cannot read %1: %2") },
    { FigureFileMessage::FileTooLarge,
      PINELUME_TR_NOOP("Message", "%1 is larger than %2 MiB, too large for a figure file") },
    { FigureFileMessage::NoFigureLineButNearMiss,
      PINELUME_TR_NOOP("Message", "%1 holds no figure line (line %2 starts like one but %3)") },
    { FigureFileMessage::NoFigureLine, PINELUME_TR_NOOP("Message", "%1 holds no figure line") },
    { FigureFileMessage::NumberTooLarge,
      PINELUME_TR_NOOP("Message", "%1, line %2: the number %3 does not fit in 32 bits") },
    { FigureFileMessage::NameNotUtf8,
      PINELUME_TR_NOOP("Message", "%1, line %2: the name is not valid UTF-8") },
    { FigureFileMessage::NumberMissing, PINELUME_TR_NOOP("Message", "a number is missing") },
    { FigureFileMessage::NoParenthesisAfterNumbers,
      PINELUME_TR_NOOP("Message", "has no ')' after its numbers") },
    { FigureFileMessage::OneNumberNotTen, PINELUME_TR_NOOP("Message", "has 1 number, not %1") },
    { FigureFileMessage::NumbersNotTen, PINELUME_TR_NOOP("Message", "has %1 numbers, not %2") },
    { FigureFileMessage::NoSemicolonAfterParenthesis,
      PINELUME_TR_NOOP("Message", "has no ';' after ')'") },
    { FigureFileMessage::MoreAfterSemicolon,
      PINELUME_TR_NOOP("Message", "goes on after ';' with more than a // comment") },

    { FigureFileMessage::CannotSaveFigure,
      PINELUME_TR_NOOP("Message", "Cannot save the figure: %1") },
    { FigureFileMessage::CannotWrite, PINELUME_TR_NOOP("Message", "Cannot write %1: %2") },
    { FigureFileMessage::NoSuchFolder,
      PINELUME_TR_NOOP("Message", "no such folder, or not a valid file name") },
    { FigureFileMessage::AccessDenied, PINELUME_TR_NOOP("Message", "permission denied") },
    { FigureFileMessage::TooManyOpenFiles, PINELUME_TR_NOOP("Message", "too many open files") },
    { FigureFileMessage::NameHoldsControlCharacter,
      PINELUME_TR_NOOP("Message", "the name holds a control character (%1), which cannot stay "
                                  "inside the comment of its program line") },
    { FigureFileMessage::NameEndsInBackslash,
      PINELUME_TR_NOOP("Message", "the name ends in a backslash, which would carry its comment "
                                  "on into the next program line") },
    { FigureFileMessage::NoSuchFileOrDirectory,
      PINELUME_TR_NOOP("Message", "No such file or directory") },
    { FigureFileMessage::PermissionDenied, PINELUME_TR_NOOP("Message", "Permission denied") },
    { FigureFileMessage::IsADirectory, PINELUME_TR_NOOP("Message", "Is a directory") },
    { FigureFileMessage::NotADirectory, PINELUME_TR_NOOP("Message", "Not a directory") },
    { FigureFileMessage::NoSpaceLeft, PINELUME_TR_NOOP("Message", "No space left on device") },
    { FigureFileMessage::ReadOnlyFileSystem, PINELUME_TR_NOOP("Message", "Read-only file system") },
    { FigureFileMessage::FileNameTooLong, PINELUME_TR_NOOP("Message", "File name too long") },
    { FigureFileMessage::InputOutputError, PINELUME_TR_NOOP("Message", "Input/output error") },
    { FigureFileMessage::DiskQuotaExceeded, PINELUME_TR_NOOP("Message", "Disk quota exceeded") },
    // Any other errno: the C library's own words, in English.
    { FigureFileMessage::OtherSystemReason, PINELUME_TR_NOOP("Message", "%1") },
    { FigureFileMessage::SystemErrorNumber, PINELUME_TR_NOOP("Message", "system error %1") },

    { FigureFileMessage::PickOneOfSeveral,
      PINELUME_TR_NOOP("Message", "%1 holds %2 (%3); pick one with --figure NAME or --figure N") },
    { FigureFileMessage::PositionOutOfRangeNamed,
      PINELUME_TR_NOOP("Message", "%1 holds %2; --figure %3 must be from 1 to %4 (digits are a "
                                  "position: the figure named \"%5\" is --figure %6)") },
    { FigureFileMessage::PositionNotOneNamed,
      PINELUME_TR_NOOP("Message", "%1 holds %2; --figure %3 must be 1 (digits are a position: "
                                  "the figure named \"%4\" is --figure %5)") },
    { FigureFileMessage::PositionOutOfRange,
      PINELUME_TR_NOOP("Message", "%1 holds %2; --figure %3 must be from 1 to %4") },
    { FigureFileMessage::PositionNotOne,
      PINELUME_TR_NOOP("Message", "%1 holds %2; --figure %3 must be 1") },
    { FigureFileMessage::NoFigureNamed,
      PINELUME_TR_NOOP("Message", "%1 holds no figure named %2; its figures are %3") },
    { FigureFileMessage::NoFigureOfTheNameGiven,
      PINELUME_TR_NOOP("Message", "%1 holds no figure of the name given; its figures are %2") },
    { FigureFileMessage::SeveralFiguresNamed,
      PINELUME_TR_NOOP("Message", "%1 holds %2 named %3 (%4); pick one with --figure N") },
    { FigureFileMessage::SeveralFiguresOfTheNameGiven,
      PINELUME_TR_NOOP("Message", "%1 holds %2 of the name given (%3); pick one with --figure N") },
    { FigureFileMessage::OneFigure, PINELUME_TR_NOOP("Message", "1 figure") },
    { FigureFileMessage::Figures, PINELUME_TR_NOOP("Message", "%1 figures") },
    { FigureFileMessage::FigureWithoutName, PINELUME_TR_NOOP("Message", "%1 (no name)") },
    { FigureFileMessage::FigureWithControlCharacter,
      PINELUME_TR_NOOP("Message", "%1 (a name with a control character)") },
};

constexpr std::string_view englishOf(FigureFileMessage id)
{
    // The id is the index, with no check here: FileTooLarge is 1 and reads the second row. A row
    // out of place would give another id's text.
    return FigureFileMessageTexts[std::size_t(id)].english;
}

// A text that uses %1 and %3 but not %2 has such a gap and stops the build.
static_assert(MessageTable::isWellFormed(FigureFileMessageTexts),
              "FigureFileMessageTexts: a row out of FigureFileMessage's order, or a gap in a row's "
              "%1..%n");

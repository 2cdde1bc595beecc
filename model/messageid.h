/*
 * Maps each message id to its English pattern by position and has the compiler prove that the
 * mapping holds. englishOf uses an id's number as an index into MessageTexts, so the enum and the
 * rows must run in step; isWellFormed compares them row by row, and the static_assert at the end
 * stops the build when they differ. placeholderCount tells from a pattern how many arguments it
 * needs, which Message::of compares with what its caller passes. Some patterns are whole
 * sentences, others only fragments that become an argument of another message, so their wording
 * has to fit the place they are put in.
 */
#pragma once

#include <cstddef>
#include <string_view>

// Marks a message's English for lupdate, which reads it as QT_TRANSLATE_NOOP (see
// translations/CMakeLists.txt), and stands for the English itself.
#define PINELUME_TR_NOOP(context, text) text

// Every message of the libraries that reaches the user, by id. Each is written once, in English,
// in MessageTexts below: %1..%9 stand for its arguments (Message), numbered from 1 without a gap.
// Its French is in translations/pinelume_fr.ts, in the context "Message"; messages/ looks it up by
// the English. A new message is a new id here and a new row in MessageTexts, in the same place;
// `make translations` then adds it to the .ts file, where its French is written.
enum class MessageId {
    // Reading figures (figurefile/)
    CannotRead,
    // Arguments go by position, here the file and then the limit in MiB. Message::of checks only
    // how many there are, so two in the wrong order still build and give a wrong sentence.
    FileTooLarge,
    NoFigureLineButNearMiss,
    NoFigureLine,
    NumberTooLarge,
    NameNotUtf8,
    // This and the fragments down to MoreAfterSemicolon have no capital and no full stop, since
    // they are worded to continue a sentence; keep that when rewording one.
    NumberMissing,
    NotAWholeNumber,
    NoParenthesisAfterNumbers,
    // The singular of NumbersNotTen. The 1 is part of the text, so the expected count is %1 here
    // but %2 there.
    OneNumberNotTen,
    NumbersNotTen,
    NoSemicolonAfterParenthesis,
    MoreAfterSemicolon,

    // Writing files and saving (figurefile/)
    CannotSaveFigure,
    // %2 is the reason and can be a message of its own: with NoSpaceLeft inside, the English is
    // "Cannot write a.txt: No space left on device", and both levels can be translated.
    CannotWrite,
    NoSuchFolder,
    // Differs from PermissionDenied only in its small first letter. Translations are looked up by
    // the English, so the two are separate entries there as well.
    AccessDenied,
    TooManyOpenFiles,
    NameHoldsControlCharacter,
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
    // The argument is the whole message. It is filled in by a single pass, so a "%1" that happens
    // to stand inside the system's text is shown, not filled again.
    OtherSystemReason,
    SystemErrorNumber,

    // Opening, pasting and copying figures (files/)
    CannotCopyFigureLine,
    OnlyOneFile,
    OnlyLocalFiles,

    // Shows (show/)
    FigureNotALine,

    // Picking the figure to export (figurefile/)
    PickOneOfSeveral,
    // %2 is a counted phrase such as Figures, not a bare number, and the last two arguments make
    // the hint. With "2024" asked for in a file of 5 whose third figure has that name, it says
    // "--figure 2024 must be from 1 to 5" and then that the figure named "2024" is --figure 3.
    PositionOutOfRangeNamed,
    // For a single figure, where "from 1 to 1" would read badly. Without the upper limit the
    // hint's arguments move down by one, to %4 and %5.
    PositionNotOneNamed,
    // PositionOutOfRangeNamed without its hint, so it takes just the first four of those
    // arguments.
    PositionOutOfRange,
    PositionNotOne,
    NoFigureNamed,
    // Does not repeat the name asked for, so the list of figures is %2 here and %3 in
    // NoFigureNamed.
    NoFigureOfTheNameGiven,
    SeveralFiguresNamed,
    // Here too the name is left out, which moves the list from %4 in SeveralFiguresNamed to %3.
    SeveralFiguresOfTheNameGiven,
    // Takes no argument. It fills the same place in a sentence as Figures, whose pattern would
    // give "1 figures".
    OneFigure,
    Figures,
    // Fits as an item of MessageArgument::list, which keeps its items apart so that each can be
    // translated before they are joined, as in "2 (no name), 5 (no name)".
    FigureWithoutName,
    FigureWithControlCharacter,

    // The program for the tree's board (firmware/)
    CannotExportFigureIntoProgram,
    // A complete sentence with its own full stop, so it is not worded to go inside another
    // message. The two byte counts come last: what the program could take, then what the board
    // has.
    ProgramTooLarge,
    // The show stored on the tree (firmware/)
    PinOutOfRange,
    // The two LEDs come before the pin they share: 1, 4 and 7 give "LEDs 1 and 4 are both wired to
    // pin 7."
    PinUsedTwice,
    TooManyPlayingFigures,
    ShowTooLarge,
    // Can nest three deep: its %2 may be ImageEndsInside, whose %1 may be ImagePartWiring. At byte
    // 5 that gives "The show image is not valid at byte 5: the image ends inside the wiring." The
    // full stop belongs to this outermost pattern, so the reasons carry none.
    ShowImageNotValid,
    ImageEndsInside,
    // %1 follows "a figure's", so it needs a part worded without an article, such as
    // ImagePartFrameCount or ImagePartDelay.
    FieldOutOfRange,
    PolarityNotZeroOrOne,
    HeadTopBitSet,
    LedBytesUnusedBits,
    BytesAfterLastFigure,
    // Worded with its article to read on after "inside" in ImageEndsInside, as are the figure
    // count and the figure below.
    ImagePartWiring,
    ImagePartFigureCount,
    ImagePartFigure,
    // No article here or in ImagePartDelay, because "a figure's" comes before them in
    // FieldOutOfRange.
    ImagePartFrameCount,
    ImagePartDelay,
    ImagePartLeds,

    // Animations (animation/)
    CannotExport,
    // %1 can be one ending or, where two are allowed, a OneOrOther: "the file name must end in
    // .gif or .webp".
    FileNameMustEndIn,
    OneOrOther,
    // FrameCount is signed, so the number can be negative as well as zero; it is then written with
    // its minus sign.
    PlaysNothingNoFrame,
    // A slot outside 0 to 7 holds no LED. A figure fresh from resetFigure is of this kind: its
    // frame count is 8, but each of its slots holds NoLed.
    PlaysNothingNoLed,
    TooManyAnimationFrames,
    // The frame's own length comes first and the format's limit second, both in ms;
    // WebPFrameTooLong keeps the same order.
    GifFrameTooLong,
    WebPFrameTooLong,
    AboutFile,
    // Tells of a slower animation, not of a failure. A 5 ms frame lasts 20 ms in the GIF, four
    // times as long as in the figure.
    GifRunsSlower,
    GifNotMade,
    GifUnknownError,
    GifPaletteOutOfMemory,
    WebPUnexpectedLayout,
    WebPLibraryMismatch,
    WebPNotMade,
    // Takes an error number where WebPNotMade takes a reason in words: 6 gives "the WebP could not
    // be made: error 6".
    WebPNotMadeCode,
    WebPEncoderOutOfMemory,
    OutOfMemory,

    // The link to the tree's board (treelink/)
    FrameDamaged,
    // The reasons from FrameDamaged to StatusNumber are fragments that can stand as %3 of
    // BoardRefused, after its colon.
    FrameTooLong,
    FrameWrongLength,
    RequestUnknown,
    FrameCut,
    WiringNotValid,
    ShowFigureNotValid,
    ShowNotValid,
    LiveNoRoom,
    LiveLate,
    LiveEnded,
    // Shows a bare number in the place of a worded reason, as in "The board on P refused a
    // request: status 9".
    StatusNumber,
    BoardRestarted,
    AnswerDamaged,
    PlayerStoppedAnswering,
    // Starts with its verb because "The board on %1" comes before it in BoardRefused;
    // RefusedARequest is built the same way.
    RefusedToPlayLive,
    RefusedARequest,
    // Put together from two fragments: with RefusedToPlayLive and LiveNoRoom on port P it reads
    // "The board on P refused to play live: more figures came than it had room for".
    BoardRefused,
    PlayerDoesNotFit,
    // %2 is compared by the reader with the three hexadecimal bytes in the text, so it has to come
    // as text in that same form.
    NotAnAtmega328p,
    // The "0x" is in the pattern, but a whole number given as an argument is written in decimal.
    // The address must therefore come as hexadecimal text: 256 passed as a number would show as
    // 0x256 instead of 0x100. The same goes for the other patterns with "0x%2".
    PlayerVerificationFailed,
    NoSuchPort,
    // The "$USER" in the text is shown as it stands, since only '%' before a digit from 1 to 9 is
    // filled in.
    PortPermissionDenied,
    PortBusy,
    CannotOpenPort,
    BoardWentAway,
    BootloaderStoppedAnswering,
    NotConnected,
    AnswersGarbled,
    NoAnswerFromBoard,
    OtherDevice,
    // %2 and %3 describe what the board runs, %4 the player this program brings; swapping %2 and
    // %4 would turn the meaning round.
    OtherPlayer,
    HelloTooShort,
    ShowVerificationFailed,
    NoBootloaderToStore,
    ShowReadBackDiffers,
    ShowHeaderReadBackDiffers,
    LiveEndedEarly,
    // The player's image (treelink/)
    HexLine,
    HexOddDigits,
    HexNotADigit,
    HexRecordAfterEnd,
    HexRecordStart,
    HexRecordTooShort,
    // The length the record claims comes first, then what it really holds: 16 and 14 give "the
    // record says 16 data bytes but holds 14".
    HexRecordLength,
    HexChecksum,
    HexAddressRecordSize,
    HexAddressTwice,
    HexUnknownRecordType,
    // Concerns the file as a whole, so it names the file itself and needs no HexLine around it;
    // HexSpanTooLarge does the same.
    HexEndMissing,
    HexSpanTooLarge,
    PlayerImageMissing,

    // The animation of a list of figures (animation/)
    ListPlaysNothing,
    // The counterpart of TooManyAnimationFrames for a list of figures, with the same two arguments
    // in the same order.
    ListTooManyAnimationFrames,

    // The board's clock against the host's (treelink/)
    ClockFarOff,
    // The sentence of BoardWentAway with a reason added as %2. They are separate patterns, so a
    // change of wording has to be made in both, and in both translations.
    BoardWentAwayBecause,
};

// One row of the table. The id plays no part in the lookup, which goes by position; it is there so
// that isWellFormed can compare it with the row's place.
struct MessageText {
    MessageId id;
    std::string_view english; // a string literal, so it ends in a NUL that data() reaches
};

// In the order of MessageId, which the build checks.
inline constexpr MessageText MessageTexts[] = {
    { MessageId::CannotRead, PINELUME_TR_NOOP("Message", "Cannot read %1: %2") },
    { MessageId::FileTooLarge,
      PINELUME_TR_NOOP("Message", "%1 is larger than %2 MiB, too large for a figure file") },
    { MessageId::NoFigureLineButNearMiss,
      PINELUME_TR_NOOP("Message", "%1 holds no figure line (line %2 starts like one but %3)") },
    { MessageId::NoFigureLine, PINELUME_TR_NOOP("Message", "%1 holds no figure line") },
    { MessageId::NumberTooLarge,
      PINELUME_TR_NOOP("Message", "%1, line %2: the number %3 does not fit in 32 bits") },
    { MessageId::NameNotUtf8,
      PINELUME_TR_NOOP("Message", "%1, line %2: the name is not valid UTF-8") },
    { MessageId::NumberMissing, PINELUME_TR_NOOP("Message", "a number is missing") },
    { MessageId::NotAWholeNumber, PINELUME_TR_NOOP("Message", "'%1' is not a whole number") },
    { MessageId::NoParenthesisAfterNumbers,
      PINELUME_TR_NOOP("Message", "has no ')' after its numbers") },
    { MessageId::OneNumberNotTen, PINELUME_TR_NOOP("Message", "has 1 number, not %1") },
    { MessageId::NumbersNotTen, PINELUME_TR_NOOP("Message", "has %1 numbers, not %2") },
    { MessageId::NoSemicolonAfterParenthesis, PINELUME_TR_NOOP("Message", "has no ';' after ')'") },
    { MessageId::MoreAfterSemicolon,
      PINELUME_TR_NOOP("Message", "goes on after ';' with more than a // comment") },

    { MessageId::CannotSaveFigure, PINELUME_TR_NOOP("Message", "Cannot save the figure: %1") },
    { MessageId::CannotWrite, PINELUME_TR_NOOP("Message", "Cannot write %1: %2") },
    { MessageId::NoSuchFolder,
      PINELUME_TR_NOOP("Message", "no such folder, or not a valid file name") },
    { MessageId::AccessDenied, PINELUME_TR_NOOP("Message", "permission denied") },
    { MessageId::TooManyOpenFiles, PINELUME_TR_NOOP("Message", "too many open files") },
    { MessageId::NameHoldsControlCharacter,
      PINELUME_TR_NOOP("Message", "the name holds a control character (%1), which cannot stay "
                                  "inside the comment of its program line") },
    { MessageId::NameEndsInBackslash,
      PINELUME_TR_NOOP("Message", "the name ends in a backslash, which would carry its comment "
                                  "on into the next program line") },
    { MessageId::NoSuchFileOrDirectory, PINELUME_TR_NOOP("Message", "No such file or directory") },
    { MessageId::PermissionDenied, PINELUME_TR_NOOP("Message", "Permission denied") },
    { MessageId::IsADirectory, PINELUME_TR_NOOP("Message", "Is a directory") },
    { MessageId::NotADirectory, PINELUME_TR_NOOP("Message", "Not a directory") },
    { MessageId::NoSpaceLeft, PINELUME_TR_NOOP("Message", "No space left on device") },
    { MessageId::ReadOnlyFileSystem, PINELUME_TR_NOOP("Message", "Read-only file system") },
    { MessageId::FileNameTooLong, PINELUME_TR_NOOP("Message", "File name too long") },
    { MessageId::InputOutputError, PINELUME_TR_NOOP("Message", "Input/output error") },
    { MessageId::DiskQuotaExceeded, PINELUME_TR_NOOP("Message", "Disk quota exceeded") },
    // Any other errno: the C library's own words, in English.
    { MessageId::OtherSystemReason, PINELUME_TR_NOOP("Message", "%1") },
    { MessageId::SystemErrorNumber, PINELUME_TR_NOOP("Message", "system error %1") },

    { MessageId::CannotCopyFigureLine,
      PINELUME_TR_NOOP("Message", "Cannot copy the figure line: %1") },
    { MessageId::OnlyOneFile,
      PINELUME_TR_NOOP("Message", "Only one file can be opened at a time, not %1") },
    { MessageId::OnlyLocalFiles,
      PINELUME_TR_NOOP("Message", "Only files on this computer can be opened, not %1") },

    { MessageId::FigureNotALine,
      PINELUME_TR_NOOP("Message", "figure %1 cannot be written as a figure line: %2") },

    { MessageId::PickOneOfSeveral,
      PINELUME_TR_NOOP("Message", "%1 holds %2 (%3); pick one with --figure NAME or --figure N") },
    { MessageId::PositionOutOfRangeNamed,
      PINELUME_TR_NOOP("Message", "%1 holds %2; --figure %3 must be from 1 to %4 (digits are a "
                                  "position: the figure named \"%5\" is --figure %6)") },
    { MessageId::PositionNotOneNamed,
      PINELUME_TR_NOOP("Message", "%1 holds %2; --figure %3 must be 1 (digits are a position: "
                                  "the figure named \"%4\" is --figure %5)") },
    { MessageId::PositionOutOfRange,
      PINELUME_TR_NOOP("Message", "%1 holds %2; --figure %3 must be from 1 to %4") },
    { MessageId::PositionNotOne,
      PINELUME_TR_NOOP("Message", "%1 holds %2; --figure %3 must be 1") },
    { MessageId::NoFigureNamed,
      PINELUME_TR_NOOP("Message", "%1 holds no figure named %2; its figures are %3") },
    { MessageId::NoFigureOfTheNameGiven,
      PINELUME_TR_NOOP("Message", "%1 holds no figure of the name given; its figures are %2") },
    { MessageId::SeveralFiguresNamed,
      PINELUME_TR_NOOP("Message", "%1 holds %2 named %3 (%4); pick one with --figure N") },
    { MessageId::SeveralFiguresOfTheNameGiven,
      PINELUME_TR_NOOP("Message", "%1 holds %2 of the name given (%3); pick one with --figure N") },
    { MessageId::OneFigure, PINELUME_TR_NOOP("Message", "1 figure") },
    { MessageId::Figures, PINELUME_TR_NOOP("Message", "%1 figures") },
    { MessageId::FigureWithoutName, PINELUME_TR_NOOP("Message", "%1 (no name)") },
    { MessageId::FigureWithControlCharacter,
      PINELUME_TR_NOOP("Message", "%1 (a name with a control character)") },

    { MessageId::CannotExportFigureIntoProgram,
      PINELUME_TR_NOOP("Message", "Cannot export figure %1 into the program: %2.") },
    { MessageId::ProgramTooLarge,
      PINELUME_TR_NOOP("Message", "Cannot write %1: a program of %2 figures could take up to %3 "
                                  "bytes of flash, more than the %4 bytes the board has beside "
                                  "its bootloader; export fewer figures.") },
    { MessageId::PinOutOfRange,
      PINELUME_TR_NOOP("Message", "LED %1 is wired to pin %2, but the tree's LEDs take Arduino "
                                  "pins 2 to 19.") },
    { MessageId::PinUsedTwice,
      PINELUME_TR_NOOP("Message", "LEDs %1 and %2 are both wired to pin %3.") },
    { MessageId::TooManyPlayingFigures,
      PINELUME_TR_NOOP("Message",
                       "The list has %1 figures that play, far more than the tree holds.") },
    { MessageId::ShowTooLarge,
      PINELUME_TR_NOOP("Message", "The %1 figures that play take %2 bytes on the tree, which "
                                  "holds %3 (at least %4 figures of any numbers).") },
    { MessageId::ShowImageNotValid,
      PINELUME_TR_NOOP("Message", "The show image is not valid at byte %1: %2.") },
    { MessageId::ImageEndsInside, PINELUME_TR_NOOP("Message", "the image ends inside %1") },
    { MessageId::FieldOutOfRange,
      PINELUME_TR_NOOP("Message", "a figure's %1 is out of range or not in its fewest bytes") },
    { MessageId::PolarityNotZeroOrOne,
      PINELUME_TR_NOOP("Message", "the polarity is neither 0 nor 1") },
    { MessageId::HeadTopBitSet,
      PINELUME_TR_NOOP("Message", "a figure's head has its top bit set") },
    { MessageId::LedBytesUnusedBits,
      PINELUME_TR_NOOP("Message", "a figure's LED bytes have unused bits set") },
    { MessageId::BytesAfterLastFigure,
      PINELUME_TR_NOOP("Message", "bytes follow the last of the %1 figures") },
    { MessageId::ImagePartWiring, PINELUME_TR_NOOP("Message", "the wiring") },
    { MessageId::ImagePartFigureCount, PINELUME_TR_NOOP("Message", "the figure count") },
    { MessageId::ImagePartFigure, PINELUME_TR_NOOP("Message", "a figure") },
    { MessageId::ImagePartFrameCount, PINELUME_TR_NOOP("Message", "frame count") },
    { MessageId::ImagePartDelay, PINELUME_TR_NOOP("Message", "delay") },
    { MessageId::ImagePartLeds, PINELUME_TR_NOOP("Message", "a figure's LEDs") },

    { MessageId::CannotExport, PINELUME_TR_NOOP("Message", "Cannot export %1: %2") },
    { MessageId::FileNameMustEndIn, PINELUME_TR_NOOP("Message", "the file name must end in %1") },
    { MessageId::OneOrOther, PINELUME_TR_NOOP("Message", "%1 or %2") },
    { MessageId::PlaysNothingNoFrame,
      PINELUME_TR_NOOP("Message", "the figure plays nothing: its frame count is %1") },
    { MessageId::PlaysNothingNoLed,
      PINELUME_TR_NOOP("Message", "the figure plays nothing: no step of its blink order holds "
                                  "an LED (0 to 7)") },
    { MessageId::TooManyAnimationFrames,
      PINELUME_TR_NOOP("Message", "the figure makes %1 animation frames, more than the %2 an "
                                  "animation may have") },
    { MessageId::GifFrameTooLong,
      PINELUME_TR_NOOP("Message", "a frame lasts %1 ms, longer than the %2 ms a GIF frame can "
                                  "last") },
    { MessageId::WebPFrameTooLong,
      PINELUME_TR_NOOP("Message", "a frame lasts %1 ms, longer than the %2 ms a WebP frame can "
                                  "last") },
    // A file's name, then what the user should know of it.
    { MessageId::AboutFile, PINELUME_TR_NOOP("Message", "%1: %2") },
    { MessageId::GifRunsSlower,
      PINELUME_TR_NOOP("Message", "frames shorter than 20 ms last 20 ms in a GIF, so the "
                                  "animation runs slower than the figure") },
    { MessageId::GifNotMade, PINELUME_TR_NOOP("Message", "the GIF could not be made: %1") },
    { MessageId::GifUnknownError, PINELUME_TR_NOOP("Message", "unknown error") },
    { MessageId::GifPaletteOutOfMemory,
      PINELUME_TR_NOOP("Message", "out of memory for the GIF palette") },
    { MessageId::WebPUnexpectedLayout,
      PINELUME_TR_NOOP("Message", "the WebP encoder wrote a file of an unexpected layout") },
    { MessageId::WebPLibraryMismatch,
      PINELUME_TR_NOOP("Message",
                       "the WebP library does not match the one Pinelume was built with") },
    { MessageId::WebPNotMade, PINELUME_TR_NOOP("Message", "the WebP could not be made: %1") },
    { MessageId::WebPNotMadeCode,
      PINELUME_TR_NOOP("Message", "the WebP could not be made: error %1") },
    { MessageId::WebPEncoderOutOfMemory,
      PINELUME_TR_NOOP("Message", "out of memory for the WebP encoder") },
    { MessageId::OutOfMemory, PINELUME_TR_NOOP("Message", "out of memory") },

    { MessageId::FrameDamaged, PINELUME_TR_NOOP("Message", "a frame arrived damaged (CRC)") },
    { MessageId::FrameTooLong, PINELUME_TR_NOOP("Message", "a frame was too long") },
    { MessageId::FrameWrongLength, PINELUME_TR_NOOP("Message", "a frame had the wrong length") },
    { MessageId::RequestUnknown,
      PINELUME_TR_NOOP("Message", "its player does not know the request") },
    { MessageId::FrameCut, PINELUME_TR_NOOP("Message", "a frame stopped before its end") },
    { MessageId::WiringNotValid, PINELUME_TR_NOOP("Message", "the wiring is not valid") },
    { MessageId::ShowFigureNotValid,
      PINELUME_TR_NOOP("Message", "a figure of the show is not valid") },
    { MessageId::ShowNotValid, PINELUME_TR_NOOP("Message", "the show is not valid") },
    { MessageId::LiveNoRoom,
      PINELUME_TR_NOOP("Message", "more figures came than it had room for") },
    { MessageId::LiveLate,
      PINELUME_TR_NOOP("Message", "the next figures did not reach it in time, so it ended the "
                                  "play after the last whole figure") },
    { MessageId::LiveEnded, PINELUME_TR_NOOP("Message", "the live play had ended") },
    { MessageId::StatusNumber, PINELUME_TR_NOOP("Message", "status %1") },
    { MessageId::BoardRestarted,
      PINELUME_TR_NOOP("Message", "The board on %1 restarted in the middle (a loose cable or a "
                                  "weak supply?)") },
    { MessageId::AnswerDamaged,
      PINELUME_TR_NOOP("Message", "The answer of the board on %1 arrived damaged") },
    { MessageId::PlayerStoppedAnswering,
      PINELUME_TR_NOOP("Message",
                       "No answer from the player on the board on %1 (it stopped answering)") },
    { MessageId::RefusedToPlayLive, PINELUME_TR_NOOP("Message", "refused to play live") },
    { MessageId::RefusedARequest, PINELUME_TR_NOOP("Message", "refused a request") },
    // The port, what the board refused, why.
    { MessageId::BoardRefused, PINELUME_TR_NOOP("Message", "The board on %1 %2: %3") },
    { MessageId::PlayerDoesNotFit,
      PINELUME_TR_NOOP("Message",
                       "The player does not fit below the bootloader of the board on %1") },
    { MessageId::NotAnAtmega328p,
      PINELUME_TR_NOOP("Message", "The board on %1 is not an ATmega328P (Arduino Uno or Nano): "
                                  "its signature is %2, not 1E 95 0F") },
    { MessageId::PlayerVerificationFailed,
      PINELUME_TR_NOOP("Message", "Verification failed on %1: the player read back differs at "
                                  "flash address 0x%2; the board runs no player until it is "
                                  "written again") },
    { MessageId::NoSuchPort,
      PINELUME_TR_NOOP("Message", "There is no serial port %1: is the board plugged in?") },
    { MessageId::PortPermissionDenied,
      PINELUME_TR_NOOP("Message", "Permission denied on %1: join the dialout group (sudo "
                                  "adduser $USER dialout), then log in again") },
    { MessageId::PortBusy,
      PINELUME_TR_NOOP("Message", "%1 is busy: another program has it open (a serial monitor?)") },
    { MessageId::CannotOpenPort,
      PINELUME_TR_NOOP("Message", "Cannot open the serial port %1: %2") },
    { MessageId::BoardWentAway,
      PINELUME_TR_NOOP("Message", "The board on %1 went away in the middle (unplugged?)") },
    { MessageId::BootloaderStoppedAnswering,
      PINELUME_TR_NOOP("Message", "The bootloader on %1 stopped answering (command 0x%2)") },
    { MessageId::NotConnected, PINELUME_TR_NOOP("Message", "Not connected to a tree") },
    { MessageId::AnswersGarbled,
      PINELUME_TR_NOOP("Message", "The board on %1 answers, but garbled: its bootloader runs at "
                                  "another speed, or it is not an Arduino Uno or Nano") },
    { MessageId::NoAnswerFromBoard,
      PINELUME_TR_NOOP("Message", "No answer from the board on %1: wrong port, not an Arduino "
                                  "Uno or Nano, or a bootloader at another speed") },
    { MessageId::OtherDevice,
      PINELUME_TR_NOOP("Message", "Something else is sending on %1: it answers neither as the "
                                  "bootloader of an Arduino Uno or Nano nor as the tree's player "
                                  "(a GPS receiver, a 3D printer, or a board running another "
                                  "program?)") },
    { MessageId::OtherPlayer,
      PINELUME_TR_NOOP("Message", "The board on %1 runs player %2 (protocol %3), not this "
                                  "Pinelume's %4, and its bootloader did not answer to update "
                                  "it: reconnect to try again") },
    { MessageId::HelloTooShort,
      PINELUME_TR_NOOP("Message", "The board on %1 answered with a hello too short") },
    { MessageId::ShowVerificationFailed,
      PINELUME_TR_NOOP("Message", "Verification failed on %1: the board does not hold the show "
                                  "it was sent") },
    { MessageId::NoBootloaderToStore,
      PINELUME_TR_NOOP("Message", "The board on %1 did not restart into its bootloader to store "
                                  "the show; it keeps its old show") },
    { MessageId::ShowReadBackDiffers,
      PINELUME_TR_NOOP("Message", "Verification failed on %1: the show read back differs at "
                                  "flash address 0x%2; the tree keeps its old show") },
    { MessageId::ShowHeaderReadBackDiffers,
      PINELUME_TR_NOOP("Message", "Verification failed on %1: the show's header read back "
                                  "differs at flash address 0x%2; the tree plays whichever show "
                                  "it holds whole") },
    { MessageId::LiveEndedEarly,
      PINELUME_TR_NOOP("Message", "The live play on %1 ended early: the next figures did not "
                                  "reach the board in time") },
    { MessageId::HexLine, PINELUME_TR_NOOP("Message", "%1, line %2: %3") },
    { MessageId::HexOddDigits, PINELUME_TR_NOOP("Message", "odd number of hexadecimal digits") },
    { MessageId::HexNotADigit, PINELUME_TR_NOOP("Message", "'%1' is not a hexadecimal digit") },
    { MessageId::HexRecordAfterEnd,
      PINELUME_TR_NOOP("Message", "a record follows the end-of-file record") },
    { MessageId::HexRecordStart, PINELUME_TR_NOOP("Message", "a record starts with ':'") },
    { MessageId::HexRecordTooShort, PINELUME_TR_NOOP("Message", "the record is too short") },
    { MessageId::HexRecordLength,
      PINELUME_TR_NOOP("Message", "the record says %1 data bytes but holds %2") },
    { MessageId::HexChecksum,
      PINELUME_TR_NOOP("Message", "checksum %1 does not match the record (%2)") },
    { MessageId::HexAddressRecordSize,
      PINELUME_TR_NOOP("Message", "an address record holds 2 bytes, not %1") },
    { MessageId::HexAddressTwice, PINELUME_TR_NOOP("Message", "address %1 is written twice") },
    { MessageId::HexUnknownRecordType, PINELUME_TR_NOOP("Message", "unknown record type %1") },
    { MessageId::HexEndMissing,
      PINELUME_TR_NOOP("Message", "%1: the end-of-file record is missing") },
    { MessageId::HexSpanTooLarge,
      PINELUME_TR_NOOP("Message", "%1: the records span %2 bytes, more than %3") },
    { MessageId::PlayerImageMissing,
      PINELUME_TR_NOOP("Message", "The player image is missing from this build of Pinelume") },

    { MessageId::ListPlaysNothing,
      PINELUME_TR_NOOP("Message", "none of the figures plays: each lacks a frame, an LED in its "
                                  "blink order, or a delay") },
    { MessageId::ListTooManyAnimationFrames,
      PINELUME_TR_NOOP("Message", "the figures make %1 animation frames, more than the %2 an "
                                  "animation may have") },

    { MessageId::ClockFarOff,
      PINELUME_TR_NOOP("Message", "The board on %1 runs %2 ppm off the computer's clock: it is "
                                  "not a 16 MHz board") },
    { MessageId::BoardWentAwayBecause,
      PINELUME_TR_NOOP("Message", "The board on %1 went away in the middle (unplugged?): %2") },
};

// Counts the rows, not the ids, and bounds the loop of isWellFormed.
inline constexpr std::size_t MessageCount = std::size(MessageTexts);

// Needs a row for the id, as the index is not checked at run time. Message::of calls it in a
// constant expression, where reading past the end of the table does not compile.
constexpr std::string_view englishOf(MessageId id)
{
    // The ids have no explicit values, so they count up from 0 as the rows do: CannotRead is 0 and
    // gives the first row. Giving an id a value of its own would break this.
    return MessageTexts[std::size_t(id)].english;
}

// The highest %n of a pattern: how many arguments its message takes.
constexpr int placeholderCount(std::string_view pattern)
{
    // Stays 0 for a pattern without placeholders, whose message then takes no arguments.
    int count = 0;
    // Written as i + 1 < size() because size() is unsigned: for an empty pattern size() - 1 would
    // wrap round to a huge number. It also keeps the read of the next character in range.
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        // Only one digit counts, as in Message::english: "%12" is %1 followed by a 2, and "%0" is
        // plain text. Taking the highest and not the number of hits lets a pattern repeat a
        // placeholder or use them in another order: "%2 of %1, %2" still takes 2 arguments.
        if (pattern[i] == '%' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9')
            count = pattern[i + 1] - '0' > count ? pattern[i + 1] - '0' : count;
    }
    // At most 9, which holdsPlaceholder relies on.
    return count;
}

namespace MessageTable {

// The number must be from 1 to 9, because it is compared as a single character.
constexpr bool holdsPlaceholder(std::string_view pattern, int number)
{
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        // '0' + number is the digit's character code, so 3 looks for '3' right after a '%'.
        if (pattern[i] == '%' && pattern[i + 1] == '0' + number)
            return true;
    }
    return false;
}

// Each row at its id's place, and its placeholders %1..%n without a gap.
constexpr bool isWellFormed()
{
    for (std::size_t i = 0; i < MessageCount; ++i) {
        // A row left out, doubled or swapped shows up here: if the row of FileTooLarge were
        // missing, the next row's id, 2, would stand at index 1 and the check would fail.
        if (std::size_t(MessageTexts[i].id) != i)
            return false;
        const std::string_view english = MessageTexts[i].english;
        // Looks for each number up to the highest. "%1 and %3" has a highest of 3 but no %2, so it
        // is refused; otherwise Message::of would demand a second argument that is never shown. A
        // pattern without placeholders skips the loop.
        for (int number = 1; number <= placeholderCount(english); ++number) {
            if (!holdsPlaceholder(english, number))
                return false;
        }
    }
    return true;
}

} // namespace MessageTable

// Evaluated wherever this header is included, so a misplaced row or a gap stops the build before a
// wrong text can be looked up.
static_assert(MessageTable::isWellFormed(),
              "MessageTexts: a row out of MessageId's order, or a gap in a row's %1..%n");

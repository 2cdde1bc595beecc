/*
 * Turns a message id into the English text that tells the user what went wrong with the board. The
 * id's numeric value is the index of its row, englishOf() reads that row, and the assertion at the
 * end stops the build when the two orders part. Some texts are whole sentences, many of them with
 * the port as %1; others are lower-case fragments that make sense only inside another text.
 * Throwing code passes the arguments in placeholder order, so a change to what %1 or %2 means has
 * to be made there too.
 */
#pragma once

#include "model/messagetable.h"

// The messages of the link to the tree's board (treelink/): its frames, the board's answers,
// the serial port, the bootloader and the player's image.
// Each id has its row in TreeLinkMessageTexts, at its place; model/messagetable.h says how a
// message is added.
enum class TreeLinkMessage {
    // From here to StatusNumber the texts are fragments without a capital or a full stop, worded
    // to follow the colon of BoardRefused as its %3. A full sentence here would read wrongly
    // there.
    FrameDamaged,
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
    // Gives a status by its bare number: 9 reads "status 9".
    StatusNumber,
    BoardRestarted,
    AnswerDamaged,
    PlayerStoppedAnswering,
    // This and RefusedARequest are verb phrases for the %2 of BoardRefused. With WiringNotValid as
    // the reason, the whole reads "The board on COM3 refused to play live: the wiring is not
    // valid".
    RefusedToPlayLive,
    RefusedARequest,
    BoardRefused,
    PlayerDoesNotFit,
    // Only the signature found is an argument (%2); the expected one, 1E 95 0F, is fixed in the
    // text and has to change with the chip.
    NotAnAtmega328p,
    // The address goes in as bare hexadecimal digits, because the text already holds the 0x.
    // Unlike a failed show, a failed player leaves nothing that runs, and the text says so.
    PlayerVerificationFailed,
    NoSuchPort,
    PortPermissionDenied,
    PortBusy,
    // The other port errors name their cause themselves; this one takes it as %2, for failures
    // that have no text of their own.
    CannotOpenPort,
    BoardWentAway,
    // Stk500Client::exchange() passes the port and the first byte of the command as two
    // hexadecimal digits, so an unanswered signature request (0x75) reads "command 0x75".
    BootloaderStoppedAnswering,
    NotConnected,
    // For a board that does send something, though not readable; NoAnswerFromBoard is for silence.
    // Both suggest a bootloader at another speed, so keep the two texts in step.
    AnswersGarbled,
    NoAnswerFromBoard,
    OtherDevice,
    // Takes four arguments in this order: port, the board's player, its protocol, and the player
    // this Pinelume carries.
    OtherPlayer,
    HelloTooShort,
    ShowVerificationFailed,
    // Thrown by ShowWriter::enterBootloader() once both restarts went unanswered. No page has been
    // written by then, so the text can promise that the old show is kept.
    NoBootloaderToStore,
    // For any page of the slot but the first. The address is that of the first differing byte,
    // padded to four digits: 90 is passed as "005a" and shown as 0x005a.
    ShowReadBackDiffers,
    // For the slot's first page, which is written last. The header may or may not be whole at that
    // point, so the text does not say which show will play, as ShowReadBackDiffers does.
    ShowHeaderReadBackDiffers,
    // The full sentence, with the port, for what LiveLate says as a fragment.
    LiveEndedEarly,
    // The player's image
    HexLine,
    HexOddDigits,
    HexNotADigit,
    HexRecordAfterEnd,
    HexRecordStart,
    HexRecordTooShort,
    // The declared count comes first and the count found second: "says 16 data bytes but holds
    // 15". Swapped arguments would still build and mislead.
    HexRecordLength,
    HexChecksum,
    HexAddressRecordSize,
    HexAddressTwice,
    HexUnknownRecordType,
    // This and HexSpanTooLarge concern the image as a whole rather than one line, so they carry
    // their own %1 in front and are not wrapped in HexLine.
    HexEndMissing,
    HexSpanTooLarge,
    PlayerImageMissing,

    // The board's clock against the computer's, and a board gone in the middle
    ClockFarOff,
    // BoardWentAway with a cause added as %2. A new id can go after this one if its row also goes
    // last in the table.
    BoardWentAwayBecause,
};

// In the order of TreeLinkMessage, which the build checks.
inline constexpr MessageText<TreeLinkMessage> TreeLinkMessageTexts[] = {
    { TreeLinkMessage::FrameDamaged, PINELUME_TR_NOOP("Message", "a frame arrived damaged (CRC)") },
    { TreeLinkMessage::FrameTooLong, PINELUME_TR_NOOP("Message", "a frame was too long") },
    { TreeLinkMessage::FrameWrongLength,
      PINELUME_TR_NOOP("Message", "a frame had the wrong length") },
    { TreeLinkMessage::RequestUnknown,
      PINELUME_TR_NOOP("Message", "its player does not know the request") },
    { TreeLinkMessage::FrameCut, PINELUME_TR_NOOP("Message", "a frame stopped before its end") },
    { TreeLinkMessage::WiringNotValid, PINELUME_TR_NOOP("Message", "the wiring is not valid") },
    { TreeLinkMessage::ShowFigureNotValid,
      PINELUME_TR_NOOP("Message", "a figure of the show is not valid") },
    { TreeLinkMessage::ShowNotValid, PINELUME_TR_NOOP("Message", "the show is not valid") },
    { TreeLinkMessage::LiveNoRoom,
      PINELUME_TR_NOOP("Message", "more figures came than it had room for") },
    { TreeLinkMessage::LiveLate,
      PINELUME_TR_NOOP("Message", "the next figures did not reach it in time, so it ended the "
                                  "play after the last whole figure") },
    { TreeLinkMessage::LiveEnded, PINELUME_TR_NOOP("Message", "the live play had ended") },
    { TreeLinkMessage::StatusNumber, PINELUME_TR_NOOP("Message", "status %1") },
    { TreeLinkMessage::BoardRestarted,
      PINELUME_TR_NOOP("Message", "The board on %1 restarted in the middle (a loose cable or a "
                                  "weak supply?)") },
    { TreeLinkMessage::AnswerDamaged,
      PINELUME_TR_NOOP("Message", "The answer of the board on %1 arrived damaged") },
    { TreeLinkMessage::PlayerStoppedAnswering,
      PINELUME_TR_NOOP("Message",
                       "No answer from the player on the board on %1 (it stopped answering)") },
    { TreeLinkMessage::RefusedToPlayLive, PINELUME_TR_NOOP("Message", "refused to play live") },
    { TreeLinkMessage::RefusedARequest, PINELUME_TR_NOOP("Message", "refused a request") },
    // The port, what the board refused, why.
    { TreeLinkMessage::BoardRefused, PINELUME_TR_NOOP("Message", "The board on %1 %2: %3") },
    { TreeLinkMessage::PlayerDoesNotFit,
      PINELUME_TR_NOOP("Message",
                       "The player does not fit below the bootloader of the board on %1") },
    { TreeLinkMessage::NotAnAtmega328p,
      PINELUME_TR_NOOP("Message", "The board on %1 is not an ATmega328P (Arduino Uno or Nano): "
                                  "its signature is %2, not 1E 95 0F") },
    { TreeLinkMessage::PlayerVerificationFailed,
      PINELUME_TR_NOOP("Message", "Verification failed on %1: the player read back differs at "
                                  "flash address 0x%2; the board runs no player until it is "
                                  "written again") },
    { TreeLinkMessage::NoSuchPort,
      PINELUME_TR_NOOP("Message", "There is no serial port %1: is the board plugged in?") },
    { TreeLinkMessage::PortPermissionDenied,
      PINELUME_TR_NOOP("Message", "Permission denied on %1: join the dialout group (sudo "
                                  "adduser $USER dialout), then log in again") },
    { TreeLinkMessage::PortBusy,
      PINELUME_TR_NOOP("Message", "%1 is busy: another program has it open (a serial monitor?)") },
    { TreeLinkMessage::CannotOpenPort,
      PINELUME_TR_NOOP("Message", "Cannot open the serial port %1: %2") },
    { TreeLinkMessage::BoardWentAway,
      PINELUME_TR_NOOP("Message", "The board on %1 went away in the middle (unplugged?)") },
    { TreeLinkMessage::BootloaderStoppedAnswering,
      PINELUME_TR_NOOP("Message", "The bootloader on %1 stopped answering (command 0x%2)") },
    { TreeLinkMessage::NotConnected, PINELUME_TR_NOOP("Message", "Not connected to a tree") },
    { TreeLinkMessage::AnswersGarbled,
      PINELUME_TR_NOOP("Message", "The board on %1 answers, but garbled: its bootloader runs at "
                                  "another speed, or it is not an Arduino Uno or Nano") },
    { TreeLinkMessage::NoAnswerFromBoard,
      PINELUME_TR_NOOP("Message", "No answer from the board on %1: wrong port, not an Arduino "
                                  "Uno or Nano, or a bootloader at another speed") },
    { TreeLinkMessage::OtherDevice,
      PINELUME_TR_NOOP("Message", "Something else is sending on %1: it answers neither as the "
                                  "bootloader of an Arduino Uno or Nano nor as the tree's player "
                                  "(a GPS receiver, a 3D printer, or a board running another "
                                  "program?)") },
    { TreeLinkMessage::OtherPlayer,
      PINELUME_TR_NOOP("Message", "The board on %1 runs player %2 (protocol %3), not this "
                                  "Pinelume's %4, and its bootloader did not answer to update "
                                  "it: reconnect to try again") },
    { TreeLinkMessage::HelloTooShort,
      PINELUME_TR_NOOP("Message", "The board on %1 answered with a hello too short") },
    { TreeLinkMessage::ShowVerificationFailed,
      PINELUME_TR_NOOP("Message", "Verification failed on %1: the board does not hold the show "
                                  "it was sent") },
    { TreeLinkMessage::NoBootloaderToStore,
      PINELUME_TR_NOOP("Message", "The board on %1 did not restart into its bootloader to store "
                                  "the show; it keeps its old show") },
    { TreeLinkMessage::ShowReadBackDiffers,
      PINELUME_TR_NOOP("Message", "Verification failed on %1: the show read back differs at "
                                  "flash address 0x%2; the tree keeps its old show") },
    { TreeLinkMessage::ShowHeaderReadBackDiffers,
      PINELUME_TR_NOOP("Message", "Verification failed on %1: the show's header read back "
                                  "differs at flash address 0x%2; the tree plays whichever show "
                                  "it holds whole") },
    { TreeLinkMessage::LiveEndedEarly,
      PINELUME_TR_NOOP("Message", "The live play on %1 ended early: the next figures did not "
                                  "reach the board in time") },
    { TreeLinkMessage::HexLine, PINELUME_TR_NOOP("Message", "%1, line %2: %3") },
    { TreeLinkMessage::HexOddDigits,
      PINELUME_TR_NOOP("Message", "odd number of hexadecimal digits") },
    { TreeLinkMessage::HexNotADigit,
      PINELUME_TR_NOOP("Message", "'%1' is not a hexadecimal digit") },
    { TreeLinkMessage::HexRecordAfterEnd,
      PINELUME_TR_NOOP("Message", "a record follows the end-of-file record") },
    { TreeLinkMessage::HexRecordStart, PINELUME_TR_NOOP("Message", "a record starts with ':'") },
    { TreeLinkMessage::HexRecordTooShort, PINELUME_TR_NOOP("Message", "the record is too short") },
    { TreeLinkMessage::HexRecordLength,
      PINELUME_TR_NOOP("Message", "the record says %1 data bytes but holds %2") },
    { TreeLinkMessage::HexChecksum,
      PINELUME_TR_NOOP("Message", "checksum %1 does not match the record (%2)") },
    { TreeLinkMessage::HexAddressRecordSize,
      PINELUME_TR_NOOP("Message", "an address record holds 2 bytes, not %1") },
    { TreeLinkMessage::HexAddressTwice,
      PINELUME_TR_NOOP("Message", "address %1 is written twice") },
    { TreeLinkMessage::HexUnknownRecordType,
      PINELUME_TR_NOOP("Message", "unknown record type %1") },
    { TreeLinkMessage::HexEndMissing,
      PINELUME_TR_NOOP("Message", "%1: the end-of-file record is missing") },
    { TreeLinkMessage::HexSpanTooLarge,
      PINELUME_TR_NOOP("Message", "%1: the records span %2 bytes, more than %3") },
    { TreeLinkMessage::PlayerImageMissing,
      PINELUME_TR_NOOP("Message", "The player image is missing from this build of Pinelume") },

    { TreeLinkMessage::ClockFarOff,
      PINELUME_TR_NOOP("Message", "The board on %1 runs %2 ppm off the computer's clock: it is "
                                  "not a 16 MHz board") },
    { TreeLinkMessage::BoardWentAwayBecause,
      PINELUME_TR_NOOP("Message", "The board on %1 went away in the middle (unplugged?): %2") },
};

// Indexes the table directly, without a search: FrameDamaged is 0 and StatusNumber 11. That holds
// only while no enumerator is given a value of its own and each has its row at the same place.
constexpr std::string_view englishOf(TreeLinkMessage id)
{
    return TreeLinkMessageTexts[std::size_t(id)].english;
}

// Without this check, two swapped rows would still compile and each id would show the other's
// text. It also catches a row that uses %1 and %3 but no %2.
static_assert(
        MessageTable::isWellFormed(TreeLinkMessageTexts),
        "TreeLinkMessageTexts: a row out of TreeLinkMessage's order, or a gap in a row's %1..%n");

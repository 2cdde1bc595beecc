/*
 * Ties each message id of the firmware code to its English text and has the compiler check the
 * pairing. Throwing code names an id and gives the values for %1, %2 and so on; such a value may
 * be a message too, which is how a fault found in a show image is built up from several rows.
 * englishOf uses the id's numeric value as the row number, so the enum and the table must keep the
 * same order.
 */
#pragma once

#include "model/messagetable.h"

// The messages of the programs for the tree's board (firmware/): the exported program and the
// show stored on the tree.
// Each id has its row in FirmwareMessageTexts, at its place; model/messagetable.h says how a
// message is added.
enum class FirmwareMessage {
    // The program for the tree's board
    CannotExportFigureIntoProgram,
    // %3 is the upper bound from firmwareFlashBound, not a measured size, hence "could take up
    // to".
    ProgramTooLarge,
    // The show stored on the tree
    PinOutOfRange,
    PinUsedTwice,
    // Thrown above 65535 playing figures, the most that the image's two-byte count can hold.
    TooManyPlayingFigures,
    // %4 is the number of figures that fit even if each takes the largest record: the capacity
    // less the image's head, divided by that record size.
    ShowTooLarge,
    // %1 is the read position, so for a field that was read whole and then refused it lies just
    // past that field.
    ShowImageNotValid,
    ImageEndsInside,
    FieldOutOfRange,
    PolarityNotZeroOrOne,
    HeadTopBitSet,
    LedBytesUnusedBits,
    BytesAfterLastFigure,
    // The ImagePart ids are phrases, not sentences: they fill %1 of ImageEndsInside or
    // FieldOutOfRange.
    ImagePartWiring,
    ImagePartFigureCount,
    ImagePartFigure,
    ImagePartFrameCount,
    ImagePartDelay,
    ImagePartLeds,
};

// In the order of FirmwareMessage, which the build checks.
inline constexpr MessageText<FirmwareMessage> FirmwareMessageTexts[] = {
    { FirmwareMessage::CannotExportFigureIntoProgram,
      PINELUME_TR_NOOP("Message", "Cannot export figure %1 into the program: %2.") },
    { FirmwareMessage::ProgramTooLarge,
      PINELUME_TR_NOOP("Message", "Cannot write %1: a program of %2 figures could take up to %3 "
                                  "bytes of flash, more than the %4 bytes the board has beside "
                                  "its bootloader; export fewer figures.") },
    { FirmwareMessage::PinOutOfRange,
      PINELUME_TR_NOOP("Message", "LED %1 is wired to pin %2, but the tree's LEDs take Arduino "
                                  "pins 2 to 19.") },
    { FirmwareMessage::PinUsedTwice,
      PINELUME_TR_NOOP("Message", "LEDs %1 and %2 are both wired to pin %3.") },
    { FirmwareMessage::TooManyPlayingFigures,
      PINELUME_TR_NOOP("Message",
                       "The list has %1 figures that play, far more than the tree holds.") },
    { FirmwareMessage::ShowTooLarge,
      PINELUME_TR_NOOP("Message", "The %1 figures that play take %2 bytes on the tree, which "
                                  "holds %3 (at least %4 figures of any numbers).") },
    { FirmwareMessage::ShowImageNotValid,
      PINELUME_TR_NOOP("Message", "The show image is not valid at byte %1: %2.") },
    { FirmwareMessage::ImageEndsInside, PINELUME_TR_NOOP("Message", "the image ends inside %1") },
    { FirmwareMessage::FieldOutOfRange,
      PINELUME_TR_NOOP("Message", "a figure's %1 is out of range or not in its fewest bytes") },
    { FirmwareMessage::PolarityNotZeroOrOne,
      PINELUME_TR_NOOP("Message", "the polarity is neither 0 nor 1") },
    { FirmwareMessage::HeadTopBitSet,
      PINELUME_TR_NOOP("Message", "a figure's head has its top bit set") },
    { FirmwareMessage::LedBytesUnusedBits,
      PINELUME_TR_NOOP("Message", "a figure's LED bytes have unused bits set") },
    { FirmwareMessage::BytesAfterLastFigure,
      PINELUME_TR_NOOP("Message", "bytes follow the last of the %1 figures") },
    { FirmwareMessage::ImagePartWiring, PINELUME_TR_NOOP("Message", "the wiring") },
    { FirmwareMessage::ImagePartFigureCount, PINELUME_TR_NOOP("Message", "the figure count") },
    { FirmwareMessage::ImagePartFigure, PINELUME_TR_NOOP("Message", "a figure") },
    { FirmwareMessage::ImagePartFrameCount, PINELUME_TR_NOOP("Message", "frame count") },
    { FirmwareMessage::ImagePartDelay, PINELUME_TR_NOOP("Message", "delay") },
    { FirmwareMessage::ImagePartLeds, PINELUME_TR_NOOP("Message", "a figure's LEDs") },
};

constexpr std::string_view englishOf(FirmwareMessage id)
{
    return FirmwareMessageTexts[std::size_t(id)].english;
}

// Without this check a misplaced row would still compile, and englishOf would return another
// message's text.
static_assert(
        MessageTable::isWellFormed(FirmwareMessageTexts),
        "FirmwareMessageTexts: a row out of FirmwareMessage's order, or a gap in a row's %1..%n");

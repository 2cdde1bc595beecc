/*
 * Holds the ids of the animation messages and, row by row, their English texts, with %1 and %2 for
 * the arguments. Code that reports a problem names an id in Message::of and passes the arguments
 * in the order of those numbers. An id's value is its index in the table, so enum and table must
 * change together.
 */
#pragma once

#include "model/messagetable.h"

// The messages of the animations (animation/): exporting a figure or a list of figures as a GIF
// or a WebP.
// Each id has its row in AnimationMessageTexts, at its place; model/messagetable.h says how a
// message is added.
enum class AnimationMessage {
    // %2 is the message of the error that stopped the export, so the reasons below are worded to
    // follow a colon.
    CannotExport,
    FileNameMustEndIn,
    // Fills %1 of FileNameMustEndIn; its own %1 is a list of all suffixes but the last.
    OneOrOther,
    PlaysNothingNoFrame,
    PlaysNothingNoLed,
    // %1 is the count made and %2 is MaxAnimationFrames; the list's message below takes the same
    // two.
    TooManyAnimationFrames,
    // %2 is GifClock's limit in milliseconds: 65535 centiseconds, shown as 655350.
    GifFrameTooLong,
    WebPFrameTooLong,
    // Wraps a warning, not an error: the file has been written by the time this is made.
    AboutFile,
    // The 20 ms in its text is GifClock::ShortestDelayCs times 10, written out, so the two must
    // change together.
    GifRunsSlower,
    GifNotMade,
    GifUnknownError,
    GifPaletteOutOfMemory,
    WebPUnexpectedLayout,
    WebPLibraryMismatch,
    WebPNotMade,
    WebPNotMadeCode,
    WebPEncoderOutOfMemory,

    // The animation of a list of figures
    ListPlaysNothing,
    ListTooManyAnimationFrames,
};

// In the order of AnimationMessage, which the build checks.
inline constexpr MessageText<AnimationMessage> AnimationMessageTexts[] = {
    { AnimationMessage::CannotExport, PINELUME_TR_NOOP("Message", "Cannot export %1: %2") },
    { AnimationMessage::FileNameMustEndIn,
      PINELUME_TR_NOOP("Message", "the file name must end in %1") },
    { AnimationMessage::OneOrOther, PINELUME_TR_NOOP("Message", "%1 or %2") },
    { AnimationMessage::PlaysNothingNoFrame,
      PINELUME_TR_NOOP("Message", "the figure plays nothing: its frame count is %1") },
    { AnimationMessage::PlaysNothingNoLed,
      PINELUME_TR_NOOP("Message", "the figure plays nothing: no step of its blink order holds "
                                  "an LED (0 to 7)") },
    { AnimationMessage::TooManyAnimationFrames,
      PINELUME_TR_NOOP("Message", "the figure makes %1 animation frames, more than the %2 an "
                                  "animation may have") },
    { AnimationMessage::GifFrameTooLong,
      PINELUME_TR_NOOP("Message", "a frame lasts %1 ms, longer than the %2 ms a GIF frame can "
                                  "last") },
    { AnimationMessage::WebPFrameTooLong,
      PINELUME_TR_NOOP("Message", "a frame lasts %1 ms, longer than the %2 ms a WebP frame can "
                                  "last") },
    // A file's name, then what the user should know of it.
    { AnimationMessage::AboutFile, PINELUME_TR_NOOP("Message", "%1: %2") },
    { AnimationMessage::GifRunsSlower,
      PINELUME_TR_NOOP("Message", "frames shorter than 20 ms last 20 ms in a GIF, so the "
                                  "animation runs slower than the figure") },
    { AnimationMessage::GifNotMade, PINELUME_TR_NOOP("Message", "the GIF could not be made: %1") },
    { AnimationMessage::GifUnknownError, PINELUME_TR_NOOP("Message", "unknown error") },
    { AnimationMessage::GifPaletteOutOfMemory,
      PINELUME_TR_NOOP("Message", "out of memory for the GIF palette") },
    { AnimationMessage::WebPUnexpectedLayout,
      PINELUME_TR_NOOP("Message", "the WebP encoder wrote a file of an unexpected layout") },
    { AnimationMessage::WebPLibraryMismatch,
      PINELUME_TR_NOOP("Message",
                       "the WebP library does not match the one Pinelume was built with") },
    { AnimationMessage::WebPNotMade,
      PINELUME_TR_NOOP("Message", "the WebP could not be made: %1") },
    { AnimationMessage::WebPNotMadeCode,
      PINELUME_TR_NOOP("Message", "the WebP could not be made: error %1") },
    { AnimationMessage::WebPEncoderOutOfMemory,
      PINELUME_TR_NOOP("Message", "out of memory for the WebP encoder") },

    { AnimationMessage::ListPlaysNothing,
      PINELUME_TR_NOOP("Message", "none of the figures plays: each lacks a frame, an LED in its "
                                  "blink order, or a delay") },
    { AnimationMessage::ListTooManyAnimationFrames,
      PINELUME_TR_NOOP("Message", "the figures make %1 animation frames, more than the %2 an "
                                  "animation may have") },
};

// Reads the row by position, without a search: OneOrOther has the value 2 and so gets the third
// row.
constexpr std::string_view englishOf(AnimationMessage id)
{
    return AnimationMessageTexts[std::size_t(id)].english;
}

// englishOf relies on this check: a row out of place would give one id the text of another.
static_assert(
        MessageTable::isWellFormed(AnimationMessageTexts),
        "AnimationMessageTexts: a row out of AnimationMessage's order, or a gap in a row's %1..%n");

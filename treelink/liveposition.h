#pragma once

#include "model/figurestate.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// How a live list plays, as a transport drives it (see TreeLink::playLive).
struct LiveStart {
    // The list position shown at `startsAt`, in ms from the list's start; inside a figure too.
    std::int64_t fromMs = 0;
    // The rate: 1/8, 1/4, 1/2, 1, 2 or 4 (a power of two from 1/8 to 4).
    int rateNumerator = 1;
    int rateDenominator = 1;
    // The host instant the tree shows `fromMs`. A moment already past when the board gets the
    // list: the tree starts where the list stands by then. Empty: as soon as the board can,
    // from `fromMs` (some milliseconds from now).
    std::optional<std::chrono::steady_clock::time_point> startsAt;
    // The list plays again and again, each pass right after the last, until stopped.
    bool loop = false;
    // The LEDs show the list as it stands at `fromMs` and hold there (a pause, a step).
    bool hold = false;
};

// The rate as a power of two: a list millisecond lasts 2^shift ticks of the board (shift 3 at
// 1/8, -2 at 4); nullopt for any other rate.
std::optional<int> liveRateShift(const LiveStart &start);

// What the tree shows from a list position on: the LEDs at the position, and the figures that
// play from the first switch at or after it. Each figure is laid out by schedulePlayback (the
// window's own schedule) and starts when the one before ends; figures that play nothing on the
// tree take no time there. At any moment every LED is lit but the one whose step is in its dark
// half: every figure ends with its LEDs lit, and the list starts with every LED lit.
struct LiveFromHere {
    int darkLed = -1; // the LED shown dark, or -1
    // The figures from the next switch on, to the list's end: the rest of the frame under way
    // (its first LED to be lit when `skipDark`), the figure's frames after it, the figures after
    // that.
    std::vector<FigureState> figures;
    bool skipDark = false;
    // The first switch of `figures`, in ms from the list's start.
    std::int64_t nextSwitchMs = 0;
};

// The list's length in ms, NeverMs when too long for 64 bits.
std::int64_t liveListMs(const std::vector<FigureState> &figures);

// Where the list stands at `positionMs` (0 or more): the switches before it shown, those at or
// after it to come. Past the list's end, every LED lit and nothing to come.
LiveFromHere liveFrom(const std::vector<FigureState> &figures, std::int64_t positionMs);

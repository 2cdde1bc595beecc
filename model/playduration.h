#pragma once

#include <string>

struct FigureState;

// How long "Test" plays the figure, as the Test button's tooltip tells it:
// "Plays 2.4 s: 3 frames of 2 LEDs, 200 ms dark and 200 ms lit", or why it plays nothing.
// Only words: what plays and for how long is the schedule's answer (schedulePlayback), exact
// for every value of every field, although the longest figure outlasts 64-bit milliseconds.
std::string playDurationText(const FigureState &figure);

#pragma once

#include <string>

struct FigureState;

// The words the duration is told in, each a pattern whose %1, %2, %3 the numbers and smaller
// phrases fill in. English unless given: the window gives them in the user's language, while
// the model stays free of any translation system.
struct PlayDurationWords {
    std::string plays = "Plays %1: %2, %3 dark and %3 lit"; // total, what plays, each state
    std::string playsAtOnce = "Plays at once: %1, without delay";
    std::string playsAtOnceNegative = "Plays at once: %1, a negative delay counting as none";
    std::string noFrame = "Plays nothing: the frame count (NB_Trame) is %1";
    std::string noLed = "Plays nothing: no Blink Order step holds an LED from 0 to 7";
    std::string framesOfLeds = "%1 of %2"; // "3 frames" of "2 LEDs"
    std::string oneFrame = "%1 frame", frames = "%1 frames";
    std::string oneLed = "%1 LED", leds = "%1 LEDs";
    std::string oneDay = "%1 day", days = "%1 days";
    std::string hours = "%1 h", minutes = "%1 min", seconds = "%1 s", milliseconds = "%1 ms";
    std::string twoUnits = "%1 %2"; // "2 min" "10 s"
    std::string decimalPoint = ".";
    std::string groupSeparator = ","; // between groups of three digits
};

// How long "Test" plays the figure, as the Test button's tooltip tells it:
// "Plays 2.4 s: 3 frames of 2 LEDs, 200 ms dark and 200 ms lit", or why it plays nothing.
// Only words: what plays and for how long is the schedule's answer (schedulePlayback), exact
// for every value of every field, although the longest figure outlasts 64-bit milliseconds.
std::string playDurationText(const FigureState &figure,
                             const PlayDurationWords &words = PlayDurationWords());

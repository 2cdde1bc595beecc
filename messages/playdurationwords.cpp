/*
 * Looks up the phrases of the play duration text in the translators installed at the time of the
 * call and returns them as UTF-8 strings. Nothing is kept between calls, so phrases fetched before
 * a translator is installed stay as written here. Their placeholders are left in for whoever fills
 * them.
 */
#include "messages/playdurationwords.h"

#include <QCoreApplication>

namespace {

std::string words(const QString &text)
{
    return text.toStdString();
}

} // namespace

PlayDurationWords translatedPlayDurationWords()
{
    PlayDurationWords phrased;
    // %3 stands twice, as one time serves for both dark and lit. The third text is part of the key
    // the translation is found by, so changing it here affects the lookup as much as changing the
    // phrase.
    phrased.plays = words(QCoreApplication::translate(
            "PlayDurationWords", "Plays %1: %2, %3 dark and %3 lit",
            "how long, what plays, how long each LED is dark and then lit"));
    phrased.playsAtOnce = words(
            QCoreApplication::translate("PlayDurationWords", "Plays at once: %1, without delay"));
    phrased.playsAtOnceNegative = words(QCoreApplication::translate(
            "PlayDurationWords", "Plays at once: %1, a negative delay counting as none"));
    phrased.noFrame = words(QCoreApplication::translate(
            "PlayDurationWords", "Plays nothing: the frame count (NB_Trame) is %1"));
    phrased.noLed = words(QCoreApplication::translate(
            "PlayDurationWords", "Plays nothing: no Blink Order step holds an LED from 0 to 7"));
    phrased.framesOfLeds = words(QCoreApplication::translate("PlayDurationWords", "%1 of %2",
                                                             "\"3 frames\" of \"2 LEDs\""));
    // The count is not known here, so one and many are separate phrases; Qt's own plural form (%n)
    // needs the number at the time of translation.
    phrased.oneFrame = words(QCoreApplication::translate("PlayDurationWords", "%1 frame"));
    phrased.frames = words(QCoreApplication::translate("PlayDurationWords", "%1 frames"));
    phrased.oneLed = words(QCoreApplication::translate("PlayDurationWords", "%1 LED"));
    phrased.leds = words(QCoreApplication::translate("PlayDurationWords", "%1 LEDs"));
    phrased.oneDay = words(QCoreApplication::translate("PlayDurationWords", "%1 day"));
    phrased.days = words(QCoreApplication::translate("PlayDurationWords", "%1 days"));
    phrased.hours = words(QCoreApplication::translate("PlayDurationWords", "%1 h"));
    phrased.minutes = words(QCoreApplication::translate("PlayDurationWords", "%1 min"));
    phrased.seconds = words(QCoreApplication::translate("PlayDurationWords", "%1 s"));
    phrased.milliseconds = words(QCoreApplication::translate("PlayDurationWords", "%1 ms"));
    phrased.twoUnits = words(QCoreApplication::translate(
            "PlayDurationWords", "%1 %2", "a larger unit, then a smaller: \"2 min\" \"10 s\""));
    // Translated like a word, so that a language can write 2,4 s, and 1.000 with the separator
    // below.
    phrased.decimalPoint = words(
            QCoreApplication::translate("PlayDurationWords", ".", "decimal point, as in 2.4 s"));
    phrased.groupSeparator = words(QCoreApplication::translate(
            "PlayDurationWords", ",", "between groups of three digits, as in 1,000 frames"));
    return phrased;
}

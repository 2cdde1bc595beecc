#pragma once

#include "model/playduration.h"

// The words of the Test button's tooltip (playDurationText) in the user's language.
PlayDurationWords translatedPlayDurationWords();

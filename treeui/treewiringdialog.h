#pragma once

#include "firmware/showcodec.h"

#include <optional>

class QWidget;

// Asks how the eight LEDs are wired: the Arduino pin of each (2..19, none twice) and whether
// an LED is lit with its pin high or low. Starts at `wiring`; nothing when cancelled.
std::optional<TreeWiring> askTreeWiring(QWidget *parent, const TreeWiring &wiring);

#pragma once

#include "model/pinelumeerror.h"

#include "model/figurestate.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A list of figures as the tree's player stores and plays it: the show image of
// board/protocol.h. What the player does with the image is what scheduleFigureList shows for
// the list.

// How the LEDs are wired to the board: the Arduino pin (2..19) of each LED, and whether an LED
// lights with its pin high or low.
struct TreeWiring {
    std::array<int, 8> pins { 2, 3, 4, 5, 6, 7, 8, 9 };
    bool litWhenHigh = true;

    friend bool operator==(const TreeWiring &, const TreeWiring &) = default;
};

// Why a list or a wiring cannot go onto the tree.
class ShowError : public PinelumeError
{
public:
    explicit ShowError(Message message)
        : PinelumeError(Kind::Export, std::move(message))
    {
    }
};

// Whether the figure changes anything on the tree. A figure without frames or without an LED
// in its order plays nothing; one without a delay only lights the LEDs of its order, which
// every figure already leaves lit. The image leaves these out.
bool playsOnTree(const FigureState &figure);

// Throws ShowError naming the LED and the pin when a pin is outside 2..19 or used twice.
void checkWiring(const TreeWiring &wiring);

// The lowest and the highest Arduino pin that checkWiring lets an LED be wired to.
int lowestTreePin();
int highestTreePin();

// The image of the list and the wiring. Throws ShowError when the wiring is wrong, or when the
// image is longer than `capacity` (the stored show's, or a live list's), with both sizes.
std::vector<std::uint8_t> encodeShow(const std::vector<FigureState> &figures,
                                     const TreeWiring &wiring, std::size_t capacity);
std::vector<std::uint8_t> encodeShow(const std::vector<FigureState> &figures,
                                     const TreeWiring &wiring);

// An image read back: the figures that play, each with its LEDs in the first slots of its
// order and NoLed in the rest.
struct DecodedShow {
    TreeWiring wiring;
    std::vector<FigureState> figures;
};

// Checks the image as the player does. Throws ShowError saying what is wrong.
DecodedShow decodeShow(const std::vector<std::uint8_t> &image);

// The most figures of any numbers that one stored show holds.
std::size_t showFiguresMax();

#pragma once

#include "model/pinelumeerror.h"

#include "model/figurestate.h"
#include "model/ledtable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A list of figures as the tree's player stores and plays it: the show image of
// board/protocol.h. What the player does with the image is what scheduleFigureList shows for
// the list.

struct TreeWiring;
// The wiring the player plays with until a show brings its own (board/protocol.h).
const TreeWiring &defaultTreeWiring();

// How the LEDs are wired to the board: the Arduino pin (2..19) of each LED, and whether an LED
// lights with its pin high or low. A wiring made without values is the player's own default.
struct TreeWiring {
    std::array<int, LedCount> pins = defaultTreeWiring().pins;
    bool litWhenHigh = defaultTreeWiring().litWhenHigh;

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

// Whether the figure changes anything on the tree (PlaySchedule::takesTime): one without a
// delay only lights the LEDs of its order, which every figure already leaves lit. The image
// leaves the others out.
bool playsOnTree(const FigureState &figure);

// Throws ShowError naming the LED and the pin when a pin is outside 2..19 or used twice.
void checkWiring(const TreeWiring &wiring);

// How much of the tree's room a list takes as its stored show: for the window and the command
// line to show before storing.
struct ShowSize {
    std::size_t figures = 0; // the figures that play; the image leaves the others out
    std::size_t bytes = 0; // the image's size
    std::size_t capacity = 0; // the most bytes a stored show may take
    // The most figures of any numbers a stored show holds.
    std::size_t figuresMax = 0;

    bool fits() const { return bytes <= capacity; }
};
ShowSize measureShow(const std::vector<FigureState> &figures);

// The lowest and the highest Arduino pin that checkWiring lets an LED be wired to.
int lowestTreePin();
int highestTreePin();

// The image of the list and the wiring. Throws ShowError when the wiring is wrong, or when the
// image is longer than `capacity`, with both sizes.
std::vector<std::uint8_t> encodeShow(const std::vector<FigureState> &figures,
                                     const TreeWiring &wiring, std::size_t capacity);
// The image as the tree stores it: at most its capacity (measureShow).
std::vector<std::uint8_t> encodeShow(const std::vector<FigureState> &figures,
                                     const TreeWiring &wiring);

// A live list is sent as the wiring, then the records of the figures that play, one record
// per figure, in parts while it plays; it has no length.
std::vector<std::uint8_t> encodeWiring(const TreeWiring &wiring);
std::vector<std::vector<std::uint8_t>> encodeRecords(const std::vector<FigureState> &figures);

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

#pragma once

#include "model/ledtable.h"

#include <array>

// Where the parts of the tree picture go, in picture pixels (PictureWidth x PictureHeight).

// The tiers hang from this vertical line; the lamps are spread symmetrically about it.
inline constexpr double TreeAxis = 397.0;
inline constexpr double TrunkCentre = 394.0;
inline constexpr double GroundLine = 440.0;

// One layer of branches: a cone seen from the side, its hem a row of drooping tips.
struct Tier {
    double apexY;
    double hemY; // where the outermost tips end
    double leftReach;
    double rightReach;
    int tipCount;
    double fullness; // below 1 the flanks bulge outwards; the top tier stays pointed
};

// Top to bottom. Each lamp sits in the wide lower half of a tier, clear of the notches
// where one tier's hem overhangs the next tier's flank.
inline constexpr std::array<Tier, 5> Tiers { {
        { 77, 136, 52, 54, 4, 0.9 },
        { 104, 196, 96, 100, 6, 0.8 },
        { 146, 252, 128, 136, 7, 0.8 },
        { 188, 302, 150, 162, 8, 0.8 },
        { 204, 378, 165, 186, 10, 0.72 },
} };

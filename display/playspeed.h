#pragma once

// How fast a preview's time runs beside the clock's: numerator / denominator, both positive.
// A fraction, so that every deadline scales exactly and no rounding adds up over a long loop.
struct PlaySpeed {
    int numerator = 1;
    int denominator = 1;

    friend constexpr bool operator==(const PlaySpeed &, const PlaySpeed &) = default;
};

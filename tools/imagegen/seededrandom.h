#pragma once

#include <cstdint>
#include <random>

// A random source that gives the same numbers on every run and every compiler, so the
// generated images never change unless the drawing code does. The standard distributions
// are left out on purpose: their output is not fixed across library versions.
class SeededRandom
{
public:
    explicit SeededRandom(std::uint32_t seed)
        : m_engine(seed)
    {
    }

    // A whole number in [low, high].
    int between(int low, int high)
    {
        const auto span = std::uint32_t(high - low) + 1u;
        return low + int(m_engine() % span);
    }

    // A number in [low, high).
    double real(double low, double high)
    {
        return low + (high - low) * (double(m_engine()) / 4294967296.0);
    }

private:
    std::mt19937 m_engine;
};

#pragma once

#include <stdexcept>

// Why an animation cannot be made, in plain English; the export adds the file's name.
class AnimationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

#pragma once

#include <exception>

// Thrown out of a long job that the user stopped: an animation export, a connection to the tree
// or a write to it. It is no failure, so nothing is told; what the job had not finished is left
// as it was (an export writes nothing, the tree keeps its show).
class Cancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};

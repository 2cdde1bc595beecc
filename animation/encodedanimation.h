#pragma once

#include "model/message.h"

#include <string>
#include <vector>

// An animation file's bytes, and what the user should know about how it turned out.
struct EncodedAnimation {
    std::string bytes;
    std::vector<Message> warnings;
};

#pragma once

#include "model/message.h"

// The system's description of an errno value: "No such file or directory". The reasons files
// meet most are messages of their own, translated; any other is the C library's English.
Message systemReason(int error);

#pragma once

#include <string_view>

// The one place where the command line tells the user something: one line on standard error,
// "pinelume: MESSAGE", for every mode that runs without a window (argument errors, failed
// exports, what an export wants the user to know), in the user's language (UserMessage).
namespace StderrReporter {

void report(std::string_view message);

} // namespace StderrReporter

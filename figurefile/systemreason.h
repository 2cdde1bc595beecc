#pragma once

#include <string>

// The system's description of an errno value in English, whatever the locale, as every other
// message of ours: "No such file or directory".
std::string systemReason(int error);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The exported program built by the board's compilers, as its user would build it.

// A flash image as avrdude writes it, or why the build failed.
struct FirmwareImage {
    std::vector<std::uint8_t> flash;
    std::string errors; // the tool's own output; empty when the build succeeded
};

enum class SketchLanguage { C, Cpp };

// avr-gcc -x c or avr-g++ -x c++ for the ATmega328P at 16 MHz, -Os -Wall -Wextra -Werror,
// plus -D for each of `defines`.
FirmwareImage buildFirmware(const std::string &sketch, SketchLanguage language,
                            const std::vector<std::string> &defines = {});

// The Arduino build of NAME.ino for an Arduino Uno, as the IDE makes it.
FirmwareImage buildWithArduino(const std::string &sketch, const std::string &name);

#pragma once

#include <string>
#include <string_view>

// The messages of the program Pinelume continues, in the French it showed them in. Users know
// them and what they have saved behaves by them, so they stay word for word; every message of
// Pinelume's own is English.

// The original program's codes for a failed file operation, as its Save reported them.
namespace SaveCode {
inline constexpr int FileNotFound = 2;
inline constexpr int BadFileName = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadPastEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int BadNumericInput = 106;
} // namespace SaveCode

namespace OriginalMessages {

// The text for a save code, without a full stop: the error box adds it. Any other code reads
// as an I/O error.
std::string saveMessage(int code);

// "Erreur E/S <number>": how a failure without a code of its own shows its system errno.
std::string ioError(int number);

// A field's text that is not a whole number, quoted as typed.
std::string notAnInteger(std::string_view fieldText);

// What the error box says of a failure that carries no message at all.
inline constexpr std::string_view UnknownError = "Erreur inconnue";

} // namespace OriginalMessages

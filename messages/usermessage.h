#pragma once

#include <QString>

#include <string_view>

// The messages of the plain C++ libraries (model/, figurefile/, firmware/, animation/, and
// app/'s own plain ones) in the user's language. Those libraries know no Qt, so they phrase
// every message in English, from a few fixed patterns with names and numbers inside ("Cannot
// read %1: %2"). Here each pattern is marked for translation once; a message is matched
// against the patterns and phrased again in the user's language, its names and numbers kept as
// they are, and the message inside a message translated too. A message no pattern matches,
// and the original program's French ones, are shown as they are.
namespace UserMessage {

QString translated(const QString &message);
QString translated(std::string_view message);

} // namespace UserMessage

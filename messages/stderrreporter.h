#pragma once

#include "model/message.h"

#include <QString>

// The one place where the command line tells the user something: one line on standard error,
// "pinelume: MESSAGE", for every mode that runs without a window (argument errors, failed
// exports, what an export wants the user to know), in the user's language.
namespace StderrReporter {

// `text` is already in the user's language.
void report(const QString &text);
void report(const Message &message);
// Inside a catch block: the exception being handled, as TranslatedMessage tells it. Never throws:
// when even that fails, for want of memory, a fixed line is written.
void reportCurrentException() noexcept;

} // namespace StderrReporter

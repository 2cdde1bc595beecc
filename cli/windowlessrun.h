#pragma once

#include <QStringList>

#include <functional>

// A run of the program without a window: help, the version, an argument mistake, or one of the
// modes --export, --export-firmware, --write-tree and --play-tree. Its QCoreApplication speaks
// the user's language, and the arguments are read again under it. Whatever goes wrong is told in
// one line on standard error, "pinelume: ...", whatever it was (an exception of any kind, running
// out of memory included), and ends the run: status 2 for a mistake in the arguments, 1 for any
// other failure, 130 or 143 for a --play-tree that SIGINT or SIGTERM stopped. Returns the exit
// status.
int runWithoutWindow(int argc, char *argv[], const QStringList &arguments);

// Runs `run` and returns its exit status; whatever it throws is told in one line on standard
// error, as StderrReporter::reportCurrentException() words it, and gives status 1.
int reportingFailures(const std::function<int()> &run) noexcept;

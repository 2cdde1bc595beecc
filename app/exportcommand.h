#pragma once

#include <QString>
#include <QStringList>

// pinelume --export OUT FIGURE_FILE: writes the one figure of FIGURE_FILE into OUT as an
// animation, its suffix picking the format, with no window and no display. Prints nothing on
// success; a failure is one message on standard error. What the user should know about an
// animation that was written goes to standard error too, and the run still succeeds.
// Returns the exit status.
int runExportCommand(const QString &animationPath, const QString &figureFile);

// pinelume --export-firmware OUT.ino FIGURE_FILE...: writes into OUT.ino the program for the
// tree's board that plays every figure of the files, in order. Needs no compiler; prints
// nothing on success and one message on standard error otherwise. Returns the exit status.
int runFirmwareCommand(const QString &programPath, const QStringList &figureFiles);

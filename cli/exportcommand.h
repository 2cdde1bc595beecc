#pragma once

#include <QString>
#include <QStringList>

// pinelume --export OUT [--figure NAME|N | --all] FIGURE_FILE: writes a figure of FIGURE_FILE
// into OUT as an animation, its suffix picking the format, with no window and no display. The
// figure is the file's only one, or the one figureChoice picks (see selectFigure()); with
// `all`, every figure of the file plays in the animation, one after another. Prints nothing on
// success; what the user should know about an animation that was written goes to standard
// error, one line each, and the run still succeeds. Throws whatever fails (see
// runWithoutWindow).
void runExportCommand(const QString &animationPath, const QString &figureFile,
                      const QString &figureChoice, bool all);

// pinelume --export-firmware OUT.ino FIGURE_FILE...: writes into OUT.ino the program for the
// tree's board that plays every figure of the files, in order. Needs no compiler; prints
// nothing on success. Throws whatever fails.
void runFirmwareCommand(const QString &programPath, const QStringList &figureFiles);

/*
 * Runs two exports from the command line, a figure as an animation and several figures as one
 * firmware program, and turns the outcome into an exit status. Each command first turns down an
 * empty argument, then does its reading and writing in a lambda handed to reportingFailures().
 * Whatever goes wrong in there is thrown as a PinelumeError, so the message and the status are
 * settled in one place.
 */
#include "app/exportcommand.h"

#include "animation/animationexport.h"
#include "app/mappedbitmap.h"
#include "app/stderrreporter.h"
#include "figurefile/figurereader.h"
#include "firmware/firmwaresketch.h"
#include "model/pinelumeerror.h"

#include <QFile>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A file of several figures names them all: the window would let the user choose, a command
// cannot guess.
std::string severalFiguresMessage(const std::string &file, const std::vector<NamedFigure> &figures)
{
    // The names are joined with ", ", and a figure without one still gets its place: two figures
    // "star" and "" give "star, (no name)".
    std::string names;
    for (const NamedFigure &figure : figures)
        names += (names.empty() ? "" : ", ") + (figure.name.empty() ? "(no name)" : figure.name);
    return file + " holds " + std::to_string(figures.size()) + " figures (" + names
           + "); --export takes a file with one figure";
}

// Runs an export; a file that cannot be read or written ends it with its one message.
template<typename Export> int reportingFailures(Export &&exportFiles)
{
    try {
        // Only a PinelumeError becomes a message and EXIT_FAILURE; an exception of another type
        // passes on to the caller.
        exportFiles();
    } catch (const PinelumeError &error) {
        StderrReporter::report(error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int runExportCommand(const QString &animationPath, const QString &figureFile)
{
    if (figureFile.isEmpty()) {
        StderrReporter::report("--export needs the FIGURE_FILE to export");
        return EXIT_FAILURE;
    }
    return reportingFailures([&] {
        const std::string figurePath = QFile::encodeName(figureFile).toStdString();
        const std::vector<NamedFigure> figures = ReadFigureFile(figurePath);
        // Thrown, not reported, so it takes the same way out as a failed read, and it comes before
        // exportAnimation() is given the output path.
        if (figures.size() != 1)
            throw PinelumeError(PinelumeError::Kind::Export,
                                severalFiguresMessage(figurePath, figures));
        const std::vector<std::string> warnings = exportAnimation(
                figures.front().figure, mappedBitmap(QStringLiteral(":/tree.bmp")),
                QFile::encodeName(animationPath).toStdString());
        for (const std::string &warning : warnings)
            StderrReporter::report(warning);
    });
}

int runFirmwareCommand(const QString &programPath, const QStringList &figureFiles)
{
    if (figureFiles.isEmpty()) {
        StderrReporter::report("--export-firmware needs at least one FIGURE_FILE to export");
        return EXIT_FAILURE;
    }
    return reportingFailures([&] {
        // Figures pile up in the order of the files and of their places in each file. The program
        // is exported only after the last file was read, so one unreadable file ends the run
        // before exportFirmware() starts.
        std::vector<NamedFigure> figures;
        for (const QString &file : figureFiles) {
            const std::vector<NamedFigure> read
                    = ReadFigureFile(QFile::encodeName(file).toStdString());
            figures.insert(figures.end(), read.begin(), read.end());
        }
        exportFirmware(figures, QFile::encodeName(programPath).toStdString());
    });
}

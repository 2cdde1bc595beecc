/*
 * Runs the two exports that need no window. Figure files are read into lists of named figures,
 * with Qt paths turned into encoded std::strings on the way, and the lists go on to the animation
 * or the firmware exporter. Failures are not caught here, so they reach the caller as exceptions.
 */
#include "cli/exportcommand.h"

#include "animation/animationexport.h"
#include "controls/mappedbitmap.h"
#include "figurefile/figurereader.h"
#include "figurefile/figureselection.h"
#include "firmware/firmwaresketch.h"
#include "messages/stderrreporter.h"

#include <QFile>
#include <QImage>

#include <string>
#include <vector>

void runExportCommand(const QString &animationPath, const QString &figureFile,
                      const QString &figureChoice, bool all)
{
    const std::string figurePath = QFile::encodeName(figureFile).toStdString();
    const std::vector<NamedFigure> figures = ReadFigureFile(figurePath);
    const QImage picture = mappedBitmap(QStringLiteral(":/tree.bmp"));
    const std::string path = QFile::encodeName(animationPath).toStdString();
    std::vector<Message> warnings;
    // With `all`, figureChoice is not looked at and the figures keep their order in the file.
    if (all) {
        std::vector<FigureState> list;
        list.reserve(figures.size());
        for (const NamedFigure &figure : figures)
            list.push_back(figure.figure);
        warnings = exportShowAnimation(list, picture, path);
    } else {
        const NamedFigure &figure = selectFigure(figures, figureChoice.toStdString(), figurePath);
        warnings = exportAnimation(figure.figure, picture, path);
    }
    // Reached only once the export has returned; one that throws reports no warnings.
    for (const Message &warning : warnings)
        StderrReporter::report(warning);
}

void runFirmwareCommand(const QString &programPath, const QStringList &figureFiles)
{
    // Files are joined in argument order: one of 2 figures and one of 3 give 5, the second file
    // starting at index 2. A file that fails to read throws before exportFirmware() starts.
    std::vector<NamedFigure> figures;
    for (const QString &file : figureFiles) {
        const std::vector<NamedFigure> read = ReadFigureFile(QFile::encodeName(file).toStdString());
        figures.insert(figures.end(), read.begin(), read.end());
    }
    exportFirmware(figures, QFile::encodeName(programPath).toStdString());
}

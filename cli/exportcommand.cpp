#include "cli/exportcommand.h"

#include "animation/animationexport.h"
#include "controls/mappedbitmap.h"
#include "figurefile/figurereader.h"
#include "figurefile/figureselection.h"
#include "firmware/firmwaresketch.h"
#include "messages/stderrreporter.h"
#include "model/pinelumeerror.h"

#include <QFile>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs an export; a file that cannot be read or written ends it with its one message.
template<typename Export> int reportingFailures(Export &&exportFiles)
{
    try {
        exportFiles();
    } catch (const PinelumeError &error) {
        StderrReporter::report(error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int runExportCommand(const QString &animationPath, const QString &figureFile,
                     const QString &figureChoice)
{
    return reportingFailures([&] {
        const std::string figurePath = QFile::encodeName(figureFile).toStdString();
        const std::vector<NamedFigure> figures = ReadFigureFile(figurePath);
        const NamedFigure &figure = selectFigure(figures, figureChoice.toStdString(), figurePath);
        const std::vector<std::string> warnings
                = exportAnimation(figure.figure, mappedBitmap(QStringLiteral(":/tree.bmp")),
                                  QFile::encodeName(animationPath).toStdString());
        for (const std::string &warning : warnings)
            StderrReporter::report(warning);
    });
}

int runFirmwareCommand(const QString &programPath, const QStringList &figureFiles)
{
    return reportingFailures([&] {
        std::vector<NamedFigure> figures;
        for (const QString &file : figureFiles) {
            const std::vector<NamedFigure> read
                    = ReadFigureFile(QFile::encodeName(file).toStdString());
            figures.insert(figures.end(), read.begin(), read.end());
        }
        exportFirmware(figures, QFile::encodeName(programPath).toStdString());
    });
}

#include "cli/exportcommand.h"

#include "animation/animationexport.h"
#include "controls/mappedbitmap.h"
#include "figurefile/figurereader.h"
#include "figurefile/figureselection.h"
#include "firmware/firmwaresketch.h"
#include "messages/stderrreporter.h"

#include <QFile>

#include <string>
#include <vector>

void runExportCommand(const QString &animationPath, const QString &figureFile,
                      const QString &figureChoice)
{
    const std::string figurePath = QFile::encodeName(figureFile).toStdString();
    const std::vector<NamedFigure> figures = ReadFigureFile(figurePath);
    const NamedFigure &figure = selectFigure(figures, figureChoice.toStdString(), figurePath);
    const std::vector<Message> warnings
            = exportAnimation(figure.figure, mappedBitmap(QStringLiteral(":/tree.bmp")),
                              QFile::encodeName(animationPath).toStdString());
    for (const Message &warning : warnings)
        StderrReporter::report(warning);
}

void runFirmwareCommand(const QString &programPath, const QStringList &figureFiles)
{
    std::vector<NamedFigure> figures;
    for (const QString &file : figureFiles) {
        const std::vector<NamedFigure> read = ReadFigureFile(QFile::encodeName(file).toStdString());
        figures.insert(figures.end(), read.begin(), read.end());
    }
    exportFirmware(figures, QFile::encodeName(programPath).toStdString());
}

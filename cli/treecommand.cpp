#include "cli/treecommand.h"

#include "figurefile/figurereader.h"
#include "firmware/showcodec.h"
#include "messages/stderrreporter.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QFile>

#include <cstdlib>

namespace {

// "2,3,4,5,6,7,8,9": eight whole numbers; their range and duplicates are the codec's to check.
TreeWiring wiringOf(const QString &pins, bool litLow)
{
    TreeWiring wiring;
    wiring.litWhenHigh = !litLow;
    if (pins.isEmpty())
        return wiring;
    const QStringList numbers = pins.split(QLatin1Char(','));
    if (numbers.size() != 8) {
        throw ShowError("--pins takes the 8 pins of LEDs 0..7, not "
                        + std::to_string(numbers.size()));
    }
    for (int led = 0; led < 8; ++led) {
        bool isNumber = false;
        wiring.pins[led] = numbers[led].trimmed().toInt(&isNumber);
        if (!isNumber) {
            throw ShowError("--pins: '" + numbers[led].toStdString()
                            + "' is not a pin number (2..19)");
        }
    }
    return wiring;
}

} // namespace

int runTreeCommand(const QString &port, const QStringList &figureFiles, const QString &pins,
                   bool litLow)
{
    try {
        const TreeWiring wiring = wiringOf(pins, litLow);
        std::vector<FigureState> figures;
        for (const QString &file : figureFiles) {
            for (const NamedFigure &named : ReadFigureFile(QFile::encodeName(file).toStdString()))
                figures.push_back(named.figure);
        }
        encodeShow(figures, wiring); // refuses a list too large before the board is touched
        const HexImage player = embeddedPlayer();
        TreeSession session(port);
        session.start(player, [](int, int, const QString &) {});
        session.storeShow(figures, wiring, [](int, int, const QString &) {});
    } catch (const std::exception &error) {
        StderrReporter::report(error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

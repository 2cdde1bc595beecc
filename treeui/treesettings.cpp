/*
 * Keeps the port and the wiring under "tree/" keys in the user's own settings. Each call opens its
 * own QSettings object, so no state is shared between calls.
 */
#include "treeui/treesettings.h"

#include <QSettings>

namespace {

QSettings settings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("pinelume"), QStringLiteral("pinelume"));
}

} // namespace

QString TreeSettings::port()
{
    return settings().value(QStringLiteral("tree/port")).toString();
}

void TreeSettings::setPort(const QString &port)
{
    settings().setValue(QStringLiteral("tree/port"), port);
}

TreeWiring TreeSettings::wiring()
{
    const QSettings stored = settings();
    TreeWiring wiring;
    const QStringList pins = stored.value(QStringLiteral("tree/pins")).toStringList();
    // A missing list, or one of another length, leaves the default pins. An entry that is not a
    // number becomes 0 and is left to checkWiring().
    if (pins.size() == qsizetype(wiring.pins.size())) {
        for (std::size_t led = 0; led < wiring.pins.size(); ++led)
            wiring.pins[led] = pins[qsizetype(led)].toInt();
    }
    wiring.litWhenHigh = stored.value(QStringLiteral("tree/litWhenHigh"), true).toBool();
    try {
        checkWiring(wiring);
    } catch (const ShowError &) {
        // One bad pin drops the whole stored wiring, polarity included.
        return {};
    }
    return wiring;
}

void TreeSettings::setWiring(const TreeWiring &wiring)
{
    QStringList pins;
    for (const int pin : wiring.pins)
        pins << QString::number(pin);
    QSettings stored = settings();
    stored.setValue(QStringLiteral("tree/pins"), pins);
    stored.setValue(QStringLiteral("tree/litWhenHigh"), wiring.litWhenHigh);
}

/*
 * Reads a Qt .ts file into a flat list, one entry for each message element, and lists a text's
 * placeholders so that source and translation can be compared. The XML is read once, front to
 * back, and the newest entry is filled in as its parts come by.
 */
#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// One text of a .ts file and its translation.
struct TsMessage {
    QString context;
    QString source;
    QString translation;
    bool finished = false; // translated, and not marked unfinished
};

// A file that cannot be opened gives an empty list; malformed XML ends the loop with what was read
// until then.
inline QList<TsMessage> messagesOf(const QString &tsFile)
{
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<TsMessage> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages += TsMessage { context, {}, {}, false };
        } else if (xml.name() == u"source" && !messages.isEmpty()) {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == u"translation" && !messages.isEmpty()) {
            // Taken before the text, because readElementText() moves the reader past this
            // element's attributes.
            const QString type = xml.attributes().value(QLatin1StringView("type")).toString();
            messages.back().translation = xml.readElementText();
            messages.back().finished = type.isEmpty() && !messages.back().translation.isEmpty();
        }
    }
    return messages;
}

// "%1", "%2"...: what the program fills in, which a translation must keep, each of them.
inline QStringList placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found << match.captured();
    // Order and repeats do not count: "%2, %1, %2" gives %1 and %2.
    found.sort();
    found.removeDuplicates();
    return found;
}

/*
 * Writes one line to standard error; the message and exception forms word their text first and end
 * in the plain text form.
 */
#include "messages/stderrreporter.h"

#include "messages/translatedmessage.h"

#include <QCoreApplication>

#include <cstdio>

namespace StderrReporter {

void report(const QString &text)
{
    const QByteArray program = QCoreApplication::applicationName().toLocal8Bit();
    const QByteArray line = text.toLocal8Bit();
    // The text is an argument and not the format, so a "%" in it prints as it is.
    std::fprintf(stderr, "%s: %.*s\n", program.constData(), int(line.size()), line.constData());
}

void report(const Message &message)
{
    report(TranslatedMessage::of(message));
}

void reportCurrentException() noexcept
{
    try {
        report(TranslatedMessage::ofCurrentException());
    } catch (...) {
        // A literal needs no memory for its wording, unlike the QStrings above.
        std::fputs("pinelume: out of memory\n", stderr);
    }
}

} // namespace StderrReporter

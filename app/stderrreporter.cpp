/*
 * Writes the message as one line after the application's name; the explicit length lets the view
 * lack a terminating null.
 */
#include "app/stderrreporter.h"

#include <QCoreApplication>

#include <cstdio>

namespace StderrReporter {

void report(std::string_view message)
{
    const QByteArray program = QCoreApplication::applicationName().toLocal8Bit();
    std::fprintf(stderr, "%s: %.*s\n", program.constData(), int(message.size()), message.data());
}

} // namespace StderrReporter

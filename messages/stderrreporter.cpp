#include "messages/stderrreporter.h"

#include "messages/usermessage.h"

#include <QCoreApplication>

#include <cstdio>

namespace StderrReporter {

void report(std::string_view message)
{
    const QByteArray program = QCoreApplication::applicationName().toLocal8Bit();
    const QByteArray text = UserMessage::translated(message).toLocal8Bit();
    std::fprintf(stderr, "%s: %.*s\n", program.constData(), int(text.size()), text.constData());
}

} // namespace StderrReporter

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The real program run as a script or a server would run it: no display and no platform named.
struct DisplaylessRun {
    bool finishedNormally = false; // neither timed out nor crashed
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `language` lists the locale variables to set, such as "LANG=fr_FR.UTF-8"; the others are
// left out, so that the run speaks that language and no other.
inline DisplaylessRun runWithoutDisplay(const QString &program, const QStringList &arguments,
                                        const QString &workingDirectory, int timeoutMs,
                                        const QStringList &language = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(name);
    if (!language.isEmpty()) {
        for (const char *name : { "LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE" })
            environment.remove(name);
        for (const QString &variable : language)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);

    DisplaylessRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finishedNormally = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

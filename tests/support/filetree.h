#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <sys/types.h>

// Everything under a folder, hidden entries included: relative path -> what the entry is.
// Two snapshots taken around a failed save must be equal: same bytes, same modes,
// no scratch file left over.
using FileTree = QMap<QString, QByteArray>;

FileTree snapshotFileTree(const QString &root);

// How a regular file shows in a snapshot.
QByteArray describeFile(mode_t permissions, const QByteArray &contents);

// One line per entry that differs; empty when the trees match.
QString describeChanges(const FileTree &expected, const FileTree &actual);

QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

// The descriptor the next open() would get; a leaked descriptor moves it up.
int lowestFreeDescriptor();

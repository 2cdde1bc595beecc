/*
 * Records a folder as a sorted map of one-line descriptions, so that two states can be compared
 * and their differences printed. snapshotFileTree walks the folder and describeEntry words each
 * entry, using describeFile for regular files, so a test can build an expected entry with the same
 * function. The remaining helpers read and write whole files and probe for leaked descriptors.
 */
#include "tests/support/filetree.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray describeEntry(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    // lstat describes a link itself instead of what it points to, so dangling links are recorded
    // too.
    if (::lstat(native.constData(), &info) != 0)
        return "vanished";
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    const mode_t permissions = info.st_mode & 07777;
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(native.constData(), target, sizeof target);
        // readlink adds no terminating zero, so its length is needed; a failure's -1 becomes an
        // empty target.
        return "link -> " + QByteArray(target, int(qMax<ssize_t>(length, 0)));
    }
    if (S_ISDIR(info.st_mode))
        return "folder " + QByteArray::number(permissions, 8);
    if (S_ISREG(info.st_mode))
        return describeFile(permissions, readBytes(path));
    return "other";
}

} // namespace

FileTree snapshotFileTree(const QString &root)
{
    FileTree tree;
    QDirIterator entries(root,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        // Cuts the root and its slash: under "/tmp/a", "/tmp/a/b/c" becomes "b/c". The root is
        // therefore given without a trailing slash.
        tree.insert(path.mid(root.size() + 1), describeEntry(path));
    }
    return tree;
}

QByteArray describeFile(mode_t permissions, const QByteArray &contents)
{
    // Mode 0644 with "a b" and a newline gives "file 644 a b%0A", so any bytes stay on one
    // readable line.
    return "file " + QByteArray::number(permissions, 8) + ' ' + contents.toPercentEncoding(" ");
}

QString describeChanges(const FileTree &expected, const FileTree &actual)
{
    QStringList changes;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            changes << QStringLiteral("missing %1 (%2)")
                               .arg(it.key(), QString::fromUtf8(it.value()));
        else if (actual.value(it.key()) != it.value())
            changes << QStringLiteral("%1: expected %2, found %3")
                               .arg(it.key(), QString::fromUtf8(it.value()),
                                    QString::fromUtf8(actual.value(it.key())));
    }
    // The first pass goes through expected entries only, so extra ones need a pass of their own.
    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        if (!expected.contains(it.key()))
            changes << QStringLiteral("unexpected %1 (%2)")
                               .arg(it.key(), QString::fromUtf8(it.value()));
    }
    return changes.join(QLatin1Char('\n'));
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

int lowestFreeDescriptor()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    ::close(ends[0]);
    ::close(ends[1]);
    return ends[0];
}

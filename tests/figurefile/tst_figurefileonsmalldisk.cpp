#include "figurefile/figurefile.h"
#include "model/figurestate.h"
#include "tests/support/filetree.h"
#include "tests/support/ownmountnamespace.h"
#include "tests/support/saveerror.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

// Saves onto a 64 KiB tmpfs of the test's own, so that a full disk and a read-only disk are real
// even for root, whom permission bits do not stop. The tmpfs is mounted in a mount namespace of
// the test's own, which any user can have where the system allows user namespaces.
class TestFigureFileOnSmallDisk : public QObject
{
    Q_OBJECT

public:
    explicit TestFigureFileOnSmallDisk(std::string namespaceRefusal)
        : m_namespaceRefusal(std::move(namespaceRefusal))
    {
    }

private slots:
    void init();
    void cleanup();

    void fullDiskKeepsTheOldFigure();
    void readOnlyDiskRefusesTheSave_data();
    void readOnlyDiskRefusesTheSave();

private:
    QString folder() const { return m_dir->path(); }
    QByteArray nativeFolder() const { return QFile::encodeName(folder()); }

    std::string m_namespaceRefusal;
    std::optional<QTemporaryDir> m_dir;
    bool m_mounted = false;
};

namespace {

// Every number at its widest: the line is 100 bytes longer than the star's.
FigureState widestFigure()
{
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    FigureState widest;
    widest.FrameCount = min;
    widest.BlinkOrder.fill(min);
    widest.DelayMs = min;
    return widest;
}

// Fills the disk until a write fails; returns that write's errno.
int fillDisk(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const QByteArray block(4096, 'f');
    int error = 0;
    while (error == 0) {
        if (::write(fd, block.constData(), std::size_t(block.size())) < 0 && errno != EINTR)
            error = errno;
    }
    ::close(fd);
    return error;
}

} // namespace

void TestFigureFileOnSmallDisk::init()
{
    if (!m_namespaceRefusal.empty()) {
        const QByteArray reason = "the system refuses a mount namespace of the test's own ("
                                  + QByteArray::fromStdString(m_namespaceRefusal)
                                  + "), so the full and read-only disk cases do not run";
        QSKIP(reason.constData());
    }
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    if (::mount("tmpfs", nativeFolder().constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                "size=64k")
        != 0) {
        const QByteArray reason = "cannot mount a tmpfs of the test's own ("
                                  + QByteArray(std::strerror(errno))
                                  + "; it needs root or CAP_SYS_ADMIN), so the full and read-only "
                                    "disk cases do not run";
        QSKIP(reason.constData());
    }
    m_mounted = true;
}

void TestFigureFileOnSmallDisk::cleanup()
{
    if (m_mounted && ::umount2(nativeFolder().constData(), 0) != 0)
        ::umount2(nativeFolder().constData(), MNT_DETACH);
    m_mounted = false;
    m_dir.reset();
}

void TestFigureFileOnSmallDisk::fullDiskKeepsTheOldFigure()
{
    // A truncate-then-write save would free the old file's page and get it back, so the old
    // figure must fit in one page and the new one need two: then only a save that leaves the
    // old file alone until the new one is complete keeps the figure. A path padded with "./"
    // makes the lines that long.
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const QByteArray prefix = nativeFolder() + '/';
    const long padding = pageSize - 90 - prefix.size() - 4;
    if (padding < 0 || prefix.size() + padding + 8 >= 4096)
        QSKIP("a figure line can outgrow one memory page only where pages are 4 KiB or less");
    const QByteArray name = prefix + QByteArray("./").repeated(padding / 2) + "Star";
    const QByteArray fileName = prefix + "Star.txt";
    const QByteArray filler = prefix + "filler";

    QCOMPARE(saveError(starFigure(), name), QString());
    const QByteArray oldLine = readBytes(QFile::decodeName(fileName));
    const QByteArray newLine = "SomeOne (" + QByteArray("-2147483648,").repeated(9)
                               + "-2147483648);     //" + name + "\r\n";
    QVERIFY(oldLine.startsWith("SomeOne (3,0,1,2,3,4,5,6,7,250);"));
    QVERIFY2(oldLine.size() <= pageSize && newLine.size() > pageSize,
             "lines do not straddle a page as planned");

    QCOMPARE(fillDisk(filler), ENOSPC);
    const FileTree before = snapshotFileTree(folder());
    const int freeDescriptor = lowestFreeDescriptor();

    try {
        SaveFigureFile(widestFigure(), name.toStdString());
        QFAIL("the save succeeded on a full disk");
    } catch (const PinelumeError &error) {
        QCOMPARE(error.saveCode(), 0);
        QCOMPARE(error.systemError(), ENOSPC);
        QCOMPARE(QByteArray(error.what()), QByteArray("Erreur E/S 28"));
    }
    QCOMPARE(describeChanges(before, snapshotFileTree(folder())), QString());
    QCOMPARE(lowestFreeDescriptor(), freeDescriptor);

    // The same save done by truncating the file first loses the old figure here.
    const int fd = ::open(fileName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    QVERIFY(fd >= 0);
    qsizetype written = 0;
    ssize_t result = 0;
    while (written < newLine.size() && result >= 0) {
        result = ::write(fd, newLine.constData() + written, std::size_t(newLine.size() - written));
        if (result > 0)
            written += result;
    }
    const int error = errno;
    ::close(fd);
    QCOMPARE(result, ssize_t(-1));
    QCOMPARE(error, ENOSPC);
    QVERIFY(readBytes(QFile::decodeName(fileName)) != oldLine);
}

void TestFigureFileOnSmallDisk::readOnlyDiskRefusesTheSave_data()
{
    QTest::addColumn<QByteArray>("baseName");

    QTest::newRow("replacing a figure") << QByteArray("Star");
    QTest::newRow("a new figure") << QByteArray("Other");
}

void TestFigureFileOnSmallDisk::readOnlyDiskRefusesTheSave()
{
    QFETCH(QByteArray, baseName);

    QCOMPARE(saveError(starFigure(), nativeFolder() + "/Star"), QString());
    QCOMPARE(::mount("tmpfs", nativeFolder().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr),
             0);
    const FileTree before = snapshotFileTree(folder());
    const int freeDescriptor = lowestFreeDescriptor();

    try {
        SaveFigureFile(widestFigure(), (nativeFolder() + '/' + baseName).toStdString());
        QFAIL("the save succeeded on a read-only disk");
    } catch (const PinelumeError &error) {
        QCOMPARE(error.saveCode(), 5);
        QCOMPARE(error.systemError(), EROFS);
        QCOMPARE(QByteArray(error.what()), QByteArray("Acc\xc3\xa8s au fichier refus\xc3\xa9"));
    }
    QCOMPARE(describeChanges(before, snapshotFileTree(folder())), QString());
    QCOMPARE(lowestFreeDescriptor(), freeDescriptor);
}

int main(int argc, char *argv[])
{
    // Before QCoreApplication: a process can enter a new user namespace only while it has one
    // thread.
    std::string namespaceRefusal = enterOwnMountNamespace();
    QCoreApplication application(argc, argv);
    TestFigureFileOnSmallDisk test(std::move(namespaceRefusal));
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_figurefileonsmalldisk.moc"

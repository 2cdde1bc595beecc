/*
 * Saves figures and exports into a fresh temporary folder and checks what is on disk afterwards:
 * contents, permission bits, owner and links. Most tests build a small tree, run one save, then
 * compare a snapshot of the whole folder with the expected one, so a stray or leftover file fails
 * the test as surely as a wrong line does. Failing saves must leave the tree as it was and report
 * the right codes and message. Umask, current folder and open-file limit belong to the whole
 * process, so guard objects change them and put them back.
 */
#include "figurefile/exportfile.h"
#include "figurefile/figurefile.h"
#include "model/figurestate.h"
#include "tests/support/filetree.h"
#include "tests/support/saveerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

// What a folder holds before a save; every file in it holds OldLine.
struct TreeSetup {
    // The rows set these members by designated initializers, which must follow the order of
    // declaration. A new member has to fit that order, and its default lets the other rows leave
    // it out.
    QStringList folders {};
    QStringList files {};
    QStringList readOnlyFiles {}; // among files, chmod 0444 afterwards
    QList<QPair<QString, QString>> links {}; // link -> target; "%DIR%" stands for the test folder
};

const QByteArray OldLine = "SomeOne (1,7,6,5,4,3,2,1,0,100);     //old\r\n";

// The name goes into the line just as the save receives it. Files saved through nameIn() therefore
// carry the full path in their comment, not only "Star".
QByteArray starLine(const QByteArray &name)
{
    return "SomeOne (3,0,1,2,3,4,5,6,7,250);     //" + name + "\r\n";
}

// Moves the process to another current folder for the length of a scope. The caller has to check
// changed(), since a constructor cannot fail a QTest by itself.
class CurrentFolderChange
{
public:
    explicit CurrentFolderChange(const QString &folder)
        : m_previous(QDir::currentPath())
        , m_changed(QDir::setCurrent(folder))
    {
    }
    ~CurrentFolderChange() { QDir::setCurrent(m_previous); }
    bool changed() const { return m_changed; }

private:
    // Declared before m_changed because members are initialised in this order: the old path has to
    // be read before setCurrent() replaces it.
    QString m_previous;
    bool m_changed;
};

// Sets the umask for the length of a scope. umask() returns the mask it replaces, and that value
// is kept for the destructor. Guards can nest: one inside a test gives back the 022 that init()
// set.
class UmaskChange
{
public:
    explicit UmaskChange(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~UmaskChange() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// Lowers the open-file limit so that no further descriptor can be opened.
class OpenFileLimit
{
public:
    explicit OpenFileLimit(rlim_t limit)
    {
        m_saved = ::getrlimit(RLIMIT_NOFILE, &m_previous) == 0;
        rlimit lowered = m_previous;
        // Only the soft limit goes down. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        lowered.rlim_cur = limit;
        m_lowered = m_saved && ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~OpenFileLimit()
    {
        // Without a successful change there is nothing to undo, and m_previous might not hold real
        // limits.
        if (m_lowered)
            ::setrlimit(RLIMIT_NOFILE, &m_previous);
    }
    bool lowered() const { return m_lowered; }

private:
    rlimit m_previous {};
    bool m_saved = false;
    bool m_lowered = false;
};

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// be done at global scope.
Q_DECLARE_METATYPE(TreeSetup)

class TestFigureFile : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init() and cleanup() around each data row, not just around each function, so no
    // row sees the files of another.
    void init();
    void cleanup();

    void savesTheLineInNameDotTxt();
    void plainNameLandsInCurrentFolder_data();
    void plainNameLandsInCurrentFolder();
    void secondSaveKeepsOnlyTheSecondLine();
    void newFileFollowsUmask_data();
    void newFileFollowsUmask();
    void replacingKeepsPermissionBits_data();
    void replacingKeepsPermissionBits();
    void replacingKeepsOwner();
    void savesThroughSymlinks_data();
    void savesThroughSymlinks();
    void longestFileNamesAreAccepted_data();
    void longestFileNamesAreAccepted();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void tooManyOpenFiles();
    void exportsAreAllOrNothingWithEnglishMessages_data();
    void exportsAreAllOrNothingWithEnglishMessages();

private:
    QString folder() const { return m_dir->path(); }
    QString pathOf(const QString &relative) const { return folder() + QLatin1Char('/') + relative; }
    // Works in bytes where pathOf() works in QString, so a test can pass a name with a NUL or
    // other control bytes to the save unchanged.
    QByteArray nameIn(const QByteArray &relative) const
    {
        return QFile::encodeName(folder()) + '/' + relative;
    }
    bool build(const TreeSetup &setup) const;

    // Optional, so that init() can build a new folder for each row and cleanup() can delete it at
    // a known moment.
    std::optional<QTemporaryDir> m_dir;
    std::optional<UmaskChange> m_umask;
};

void TestFigureFile::init()
{
    m_umask.emplace(022); // makes the mode of new files known
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestFigureFile::cleanup()
{
    m_dir.reset();
    m_umask.reset();
}

// The order matters: folders come before the files inside them, and files are written before chmod
// makes some of them read-only, as an ordinary user could not write them afterwards. A false
// return means the tree is incomplete, so callers wrap the call in QVERIFY.
bool TestFigureFile::build(const TreeSetup &setup) const
{
    for (const QString &name : setup.folders) {
        if (!QDir(folder()).mkpath(name))
            return false;
    }
    for (const QString &name : setup.files) {
        if (!writeBytes(pathOf(name), OldLine))
            return false;
    }
    for (const QString &name : setup.readOnlyFiles) {
        if (::chmod(QFile::encodeName(pathOf(name)).constData(), 0444) != 0)
            return false;
    }
    for (const auto &[link, target] : setup.links) {
        QString text = target;
        text.replace(QLatin1String("%DIR%"), folder());
        // symlink() stores the target text without looking it up, which is what lets rows build
        // links to missing files and links to themselves.
        if (::symlink(QFile::encodeName(text).constData(),
                      QFile::encodeName(pathOf(link)).constData())
            != 0)
            return false;
    }
    return true;
}

void TestFigureFile::savesTheLineInNameDotTxt()
{
    const QByteArray name = nameIn("Star");
    QCOMPARE(saveError(starFigure(), name), QString());

    // The expected tree has this one entry, so a temporary file left beside Star.txt would be
    // reported too.
    const FileTree expected { { QStringLiteral("Star.txt"), describeFile(0644, starLine(name)) } };
    QCOMPARE(describeChanges(expected, snapshotFileTree(folder())), QString());
}

void TestFigureFile::plainNameLandsInCurrentFolder_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("Star, the 45-byte example")
            << QByteArray("Star") << QStringLiteral("Star.txt")
            << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //Star\r\n");
    // The suffix is added even to nothing, which gives a hidden file on Unix. The snapshot has to
    // list it for this row to pass.
    QTest::newRow("empty name makes .txt")
            << QByteArray() << QStringLiteral(".txt")
            << QByteArray("SomeOne (3,0,1,2,3,4,5,6,7,250);     //\r\n");
}

void TestFigureFile::plainNameLandsInCurrentFolder()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);

    {
        // Lives only in this block, so the old current folder is back before the comparison and
        // before cleanup() deletes the test folder.
        const CurrentFolderChange inTestFolder(folder());
        QVERIFY(inTestFolder.changed());
        QCOMPARE(saveError(starFigure(), name), QString());
    }

    // Checks the row itself: the star's line has 39 bytes before the name and 2 for the line end,
    // so "Star" gives 45 and the empty name 41.
    QCOMPARE(contents.size(), name.size() + 41);
    const FileTree expected { { fileName, describeFile(0644, contents) } };
    QCOMPARE(describeChanges(expected, snapshotFileTree(folder())), QString());
}

void TestFigureFile::secondSaveKeepsOnlyTheSecondLine()
{
    // Without the name this figure's line takes 98 bytes and the star's 41, so the second save has
    // 57 bytes fewer to write over the first.
    FigureState longer;
    longer.FrameCount = -2147483647;
    longer.BlinkOrder = { 100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000 };
    longer.DelayMs = 2000000000;
    const QByteArray name = nameIn("Star");

    QCOMPARE(saveError(longer, name), QString());
    QCOMPARE(saveError(starFigure(), name), QString());

    // The second line is the shorter one: a save that did not truncate would leave a tail.
    const FileTree expected { { QStringLiteral("Star.txt"), describeFile(0644, starLine(name)) } };
    QCOMPARE(describeChanges(expected, snapshotFileTree(folder())), QString());
}

void TestFigureFile::newFileFollowsUmask_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("mode");

    // A new file asks for 0666 and loses the masked bits: 0666 without 027 leaves 0640.
    QTest::newRow("022") << 022u << 0644u;
    QTest::newRow("027") << 027u << 0640u;
    QTest::newRow("077") << 077u << 0600u;
    QTest::newRow("nothing masked") << 0u << 0666u;
}

void TestFigureFile::newFileFollowsUmask()
{
    QFETCH(uint, mask);
    QFETCH(uint, mode);

    const QByteArray name = nameIn("Star");
    {
        // Ends with the block, so the snapshot is taken under the usual 022 again.
        const UmaskChange umaskForTheSave(mask);
        QCOMPARE(saveError(starFigure(), name), QString());
    }

    const FileTree expected { { QStringLiteral("Star.txt"), describeFile(mode, starLine(name)) } };
    QCOMPARE(describeChanges(expected, snapshotFileTree(folder())), QString());
}

void TestFigureFile::replacingKeepsPermissionBits_data()
{
    QTest::addColumn<uint>("mode");

    // None of these is 0644, the mode a new file gets under the umask of 022. A save that replaced
    // the file without copying its bits would fail each row; 0664 also needs a bit that the umask
    // removes.
    QTest::newRow("private 0600") << 0600u;
    QTest::newRow("group reads 0640") << 0640u;
    QTest::newRow("others read 0604") << 0604u;
    QTest::newRow("group writes 0664") << 0664u;
    QTest::newRow("executable 0755") << 0755u;
}

void TestFigureFile::replacingKeepsPermissionBits()
{
    QFETCH(uint, mode);

    QVERIFY(writeBytes(pathOf("Star.txt"), OldLine));
    QCOMPARE(::chmod(QFile::encodeName(pathOf("Star.txt")).constData(), mode), 0);

    const QByteArray name = nameIn("Star");
    QCOMPARE(saveError(starFigure(), name), QString());

    const FileTree expected { { QStringLiteral("Star.txt"), describeFile(mode, starLine(name)) } };
    QCOMPARE(describeChanges(expected, snapshotFileTree(folder())), QString());
}

void TestFigureFile::replacingKeepsOwner()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another owner, so there is no foreign owner to keep");

    const QByteArray file = QFile::encodeName(pathOf("Star.txt"));
    QVERIFY(writeBytes(pathOf("Star.txt"), OldLine));
    // Owner and group get different numbers, so mixing up the two would show.
    QCOMPARE(::chown(file.constData(), 4321, 4322), 0);
    QCOMPARE(::chmod(file.constData(), 0640), 0);

    QCOMPARE(saveError(starFigure(), nameIn("Star")), QString());

    struct stat info;
    QCOMPARE(::stat(file.constData(), &info), 0);
    QCOMPARE(info.st_uid, uid_t(4321));
    QCOMPARE(info.st_gid, gid_t(4322));
    // st_mode also holds the file type; the mask keeps the permission bits together with
    // set-user-ID, set-group-ID and sticky.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(readBytes(pathOf("Star.txt")), starLine(nameIn("Star")));
}

void TestFigureFile::savesThroughSymlinks_data()
{
    QTest::addColumn<TreeSetup>("setup");
    QTest::addColumn<QString>("realFile");

    QTest::newRow("link beside its file")
            << TreeSetup { .files = { "real.txt" }, .links = { { "Star.txt", "real.txt" } } }
            << QStringLiteral("real.txt");
    QTest::newRow("relative link into another folder")
            << TreeSetup { .folders = { "figures" },
                           .files = { "figures/real.txt" },
                           .links = { { "Star.txt", "figures/real.txt" } } }
            << QStringLiteral("figures/real.txt");
    QTest::newRow("absolute link")
            << TreeSetup { .folders = { "figures" },
                           .files = { "figures/real.txt" },
                           .links = { { "Star.txt", "%DIR%/figures/real.txt" } } }
            << QStringLiteral("figures/real.txt");
    // Folder "a" exists only so that the system can walk "a/../b"; without it the path would not
    // resolve.
    QTest::newRow("relative link read from the link's own folder")
            << TreeSetup { .folders = { "a", "b" },
                           .files = { "b/real.txt" },
                           .links = { { "Star.txt", "a/../b/real.txt" } } }
            << QStringLiteral("b/real.txt");
    // The second link says "real.txt" and means figures/real.txt, because a relative target counts
    // from the folder of the link that holds it. Read from the test folder, it would put a new
    // file beside Star.txt.
    QTest::newRow("chain of two links") << TreeSetup {
        .folders = { "figures" },
        .files = { "figures/real.txt" },
        .links = { { "Star.txt", "figures/middle.txt" }, { "figures/middle.txt", "real.txt" } }
    } << QStringLiteral("figures/real.txt");
    QTest::newRow("link to a file not written yet")
            << TreeSetup { .folders = { "figures" },
                           .links = { { "Star.txt", "figures/new.txt" } } }
            << QStringLiteral("figures/new.txt");
}

void TestFigureFile::savesThroughSymlinks()
{
    QFETCH(TreeSetup, setup);
    QFETCH(QString, realFile);
    QVERIFY(build(setup));
    // Taken after the build and before the save, so the links enter the expectation as they are
    // and only one entry is changed below.
    FileTree expected = snapshotFileTree(folder());

    const QByteArray name = nameIn("Star");
    QCOMPARE(saveError(starFigure(), name), QString());

    // Links unchanged, only the file at the end of them holds the new line.
    expected.insert(realFile, describeFile(0644, starLine(name)));
    QCOMPARE(describeChanges(expected, snapshotFileTree(folder())), QString());
}

void TestFigureFile::longestFileNamesAreAccepted_data()
{
    QTest::addColumn<QByteArray>("baseName");
    QTest::addColumn<bool>("replacesOlder");

    // With ".txt" these make 251 + 4 = 255 bytes, the usual limit for one file name on Linux. The
    // accented name makes 125 * 2 + 4 = 254, since one more letter would reach 256.
    const QByteArray ascii(251, 'a');
    const QByteArray accented = QByteArray("\xc3\xa9").repeated(125);
    QTest::newRow("255 bytes, new file") << ascii << false;
    // Replacing is the harder case: a temporary file named after the target plus a suffix would be
    // over the limit even though the target fits.
    QTest::newRow("255 bytes, replacing a file") << ascii << true;
    QTest::newRow("254 bytes of two-byte letters, replacing a file") << accented << true;
}

void TestFigureFile::longestFileNamesAreAccepted()
{
    QFETCH(QByteArray, baseName);
    QFETCH(bool, replacesOlder);

    const QString fileName = QFile::decodeName(baseName + ".txt");
    // Counts bytes, not letters: the accented name has 129 characters but takes 254 bytes.
    QVERIFY(fileName.toUtf8().size() <= 255);
    if (replacesOlder)
        QVERIFY(writeBytes(pathOf(fileName), OldLine));

    const QByteArray name = nameIn(baseName);
    QCOMPARE(saveError(starFigure(), name), QString());

    const FileTree expected { { fileName, describeFile(0644, starLine(name)) } };
    QCOMPARE(describeChanges(expected, snapshotFileTree(folder())), QString());
}

void TestFigureFile::failedSaveChangesNothing_data()
{
    QTest::addColumn<TreeSetup>("setup");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("saveCode"); // 0 for none
    QTest::addColumn<int>("systemError"); // 0 for none
    QTest::addColumn<QByteArray>("message");

    const QByteArray badName("Nom de fichier incorrect");
    const QByteArray denied("Acc\xc3\xa8s au fichier refus\xc3\xa9");

    QTest::newRow("missing folder") << TreeSetup { .files = { "Star.txt" } }
                                    << QByteArray("missing/Star") << 3 << ENOENT << badName;
    QTest::newRow("name of an existing folder")
            << TreeSetup { .folders = { "sub.txt" } } << QByteArray("sub") << 5 << 0 << denied;
    // Root may open a file whatever its mode, so this row passes under root only if the save looks
    // at the permission bits. No system error is expected with it.
    QTest::newRow("read-only figure file, refused even for root")
            << TreeSetup { .files = { "Star.txt" }, .readOnlyFiles = { "Star.txt" } }
            << QByteArray("Star") << 5 << 0 << denied;
    QTest::newRow("link to a read-only figure file")
            << TreeSetup { .files = { "real.txt" },
                           .readOnlyFiles = { "real.txt" },
                           .links = { { "Star.txt", "real.txt" } } }
            << QByteArray("Star") << 5 << 0 << denied;
    QTest::newRow("link to a folder")
            << TreeSetup { .folders = { "figures" }, .links = { { "Star.txt", "figures" } } }
            << QByteArray("Star") << 5 << 0 << denied;
    // 252 + 4 = 256 bytes, one more than the longest name accepted above.
    QTest::newRow("file name of 256 bytes")
            << TreeSetup {} << QByteArray(252, 'a') << 3 << 0 << badName;
    QTest::newRow("path through a regular file")
            << TreeSetup { .files = { "file.txt" } } << QByteArray("file.txt/x") << 3 << ENOTDIR
            << badName;
    QTest::newRow("link into a missing folder")
            << TreeSetup { .links = { { "Star.txt", "missing/real.txt" } } } << QByteArray("Star")
            << 3 << ENOENT << badName;
    // ELOOP is 40 on Linux, and the message carries that number. It has no save code of its own,
    // so the code stays 0.
    QTest::newRow("links in a circle, an I/O error")
            << TreeSetup { .links = { { "Star.txt", "Star.txt" } } } << QByteArray("Star") << 0
            << ELOOP << QByteArray("Erreur E/S 40");
    // The explicit length keeps the bytes after the NUL, where the plain constructor would stop.
    // The file "Star" is there because a path cut at the NUL would hit it.
    QTest::newRow("NUL byte in the name")
            << TreeSetup { .files = { "Star" } } << QByteArray("Star\0x", 6) << 3 << 0 << badName;
    // Names that would break out of the line's comment, checked before any file is touched.
    QTest::newRow("line break in the name") << TreeSetup { .files = { "Red\nledOn(3);.txt" } }
                                            << QByteArray("Red\nledOn(3);") << 3 << 0 << badName;
    QTest::newRow("carriage return, no file created")
            << TreeSetup {} << QByteArray("Red\rGreen") << 3 << 0 << badName;
    QTest::newRow("tab") << TreeSetup { .files = { "Red\t.txt" } } << QByteArray("Red\t") << 3 << 0
                         << badName;
    QTest::newRow("escape") << TreeSetup {} << QByteArray("\x1b[31mRed") << 3 << 0 << badName;
    // In UTF-8 this control character is the two bytes c2 85, so a test for bytes below 0x20 would
    // let it through.
    QTest::newRow("U+0085, next line") << TreeSetup { .files = { "Red\u0085.txt" } }
                                       << QByteArray("Red\xc2\x85") << 3 << 0 << badName;
    // In C and C++ a backslash at the end of a // comment joins the next line to it, so the line
    // after this one would be swallowed.
    QTest::newRow("trailing backslash")
            << TreeSetup { .files = { "Red\\.txt" } } << QByteArray("Red\\") << 3 << 0 << badName;
}

void TestFigureFile::failedSaveChangesNothing()
{
    QFETCH(TreeSetup, setup);
    QFETCH(QByteArray, name);
    QFETCH(int, saveCode);
    QFETCH(int, systemError);
    QFETCH(QByteArray, message);
    QVERIFY(build(setup));
    const FileTree before = snapshotFileTree(folder());
    // The lowest free number comes back to the same value only if the failed save closed what it
    // had opened.
    const int freeDescriptor = lowestFreeDescriptor();

    try {
        SaveFigureFile(starFigure(), nameIn(name).toStdString());
        // Reached only when nothing was thrown. QFAIL returns from the function, so the
        // comparisons below run only after a caught error.
        QFAIL("the save succeeded");
    } catch (const PinelumeError &error) {
        QCOMPARE(error.kind(), PinelumeError::Kind::Save);
        QCOMPARE(error.saveCode(), saveCode);
        QCOMPARE(error.systemError(), systemError);
        QCOMPARE(QByteArray(error.what()), message);
    }

    QCOMPARE(describeChanges(before, snapshotFileTree(folder())), QString());
    QCOMPARE(lowestFreeDescriptor(), freeDescriptor);
}

void TestFigureFile::tooManyOpenFiles()
{
    QVERIFY(build({ .files = { "Star.txt" } }));
    const FileTree before = snapshotFileTree(folder());
    const std::string name = nameIn("Star").toStdString();

    std::optional<PinelumeError> caught;
    {
        // The limit is one above the highest descriptor allowed. If 5 is the lowest free one, a
        // limit of 5 allows 0 to 4, all in use, and the next open fails with EMFILE.
        const OpenFileLimit noMoreFiles { rlim_t(lowestFreeDescriptor()) };
        QVERIFY(noMoreFiles.lowered());
        try {
            SaveFigureFile(starFigure(), name);
        } catch (const PinelumeError &error) {
            // Copied out so that the checks can run once the limit is restored; the snapshot needs
            // descriptors of its own.
            caught = error;
        }
    }

    QVERIFY2(caught, "the save succeeded");
    QCOMPARE(caught->saveCode(), 4);
    QCOMPARE(caught->systemError(), EMFILE);
    QCOMPARE(QByteArray(caught->what()), QByteArray("Trop de fichiers ouverts"));
    QCOMPARE(describeChanges(before, snapshotFileTree(folder())), QString());
}

void TestFigureFile::exportsAreAllOrNothingWithEnglishMessages_data()
{
    QTest::addColumn<TreeSetup>("setup");
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QString>("reason"); // empty when the export succeeds

    QTest::newRow("new file") << TreeSetup {} << QByteArray("red.gif") << QString();
    QTest::newRow("replaces an older export")
            << TreeSetup { .files = { "red.gif" } } << QByteArray("red.gif") << QString();
    QTest::newRow("missing folder") << TreeSetup {} << QByteArray("missing/red.gif")
                                    << QStringLiteral("no such folder, or not a valid file name");
    QTest::newRow("read-only file")
            << TreeSetup { .files = { "red.gif" }, .readOnlyFiles = { "red.gif" } }
            << QByteArray("red.gif") << QStringLiteral("permission denied");
    QTest::newRow("links in a circle keep the system's reason")
            << TreeSetup { .links = { { "red.gif", "red.gif" } } } << QByteArray("red.gif")
            << QStringLiteral("Too many levels of symbolic links");
}

void TestFigureFile::exportsAreAllOrNothingWithEnglishMessages()
{
    QFETCH(TreeSetup, setup);
    QFETCH(QByteArray, fileName);
    QFETCH(QString, reason);
    QVERIFY(build(setup));
    const FileTree before = snapshotFileTree(folder());
    const std::string path = nameIn(fileName).toStdString();
    // Arbitrary bytes are enough: the test compares them as they are and does not need a valid
    // image.
    const QByteArray contents("GIF89a and the rest");

    try {
        WriteExportFile(path, contents.toStdString());
        // Rows that expect a failure must not get past the export; rows that expect success leave
        // the try block and have their file read back below.
        QVERIFY2(reason.isEmpty(), "the export succeeded");
    } catch (const PinelumeError &error) {
        QCOMPARE(error.kind(), PinelumeError::Kind::Write);
        // The two-argument arg() fills both places in one pass, so a percent sign and digit in the
        // path would not be taken for a marker.
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Cannot write %1: %2").arg(QString::fromStdString(path), reason));
        QCOMPARE(describeChanges(before, snapshotFileTree(folder())), QString());
        return;
    }
    QFile written(QString::fromStdString(path));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), contents);
}

// Runs under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestFigureFile)
#include "tst_figurefile.moc"

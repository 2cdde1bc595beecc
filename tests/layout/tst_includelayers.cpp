/*
 * Parses the layout table of a README into layers, then scans the sources of library folders for
 * includes that reach a folder their row does not permit. readLayerTable yields the rows together
 * with a list of errors, and crossingsOf checks one row against the files on disk. The project's
 * own table is read once, before the data function that makes one test row per library folder. The
 * last two tests write small trees into a temporary folder and check the checker itself on them.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// One row of the README's table of the layout.
struct Layer {
    QString folder; // "model"
    bool library = false; // its Library column names one: its includes are checked
    QSet<QString> folders; // the folders it may use, itself included
    QSet<QString> headers; // single headers it may use: "board/protocol.h"
    QString mayUse; // the column as written, for the messages
};

// The rows keep the README's order, top first, because what a row may use depends on the rows
// above it. When there are errors the layers may be incomplete, so callers look at the errors
// first.
struct LayerTable {
    QList<Layer> layers;
    QStringList errors; // what makes the table unusable as the rule
};

// The text outside the outer pipes is dropped: "| a | b |" splits into four parts, and the middle
// two remain as "a" and "b". A row without its closing pipe therefore loses its last cell and
// fails the caller's count of cells. A line without a pipe gives an empty list.
QStringList cellsOf(const QString &row)
{
    QStringList cells = row.trimmed().split(u'|');
    if (cells.size() < 2)
        return {};
    cells.removeFirst();
    cells.removeLast();
    for (QString &cell : cells)
        cell = cell.trimmed();
    return cells;
}

// The table under the README's heading "Layout of the code". A folder may use itself, the
// folders named in its "May use" column (`model/`), single headers named there
// (`board/protocol.h`), and with "all of the above" every folder of the rows above it. It may
// use nothing below it.
LayerTable readLayerTable(const QString &readmePath)
{
    LayerTable table;
    QFile readme(readmePath);
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text)) {
        table.errors << readmePath + ": " + readme.errorString();
        return table;
    }
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    // The whole line has to match, so a heading of another level is not found. Text mode has
    // already turned CRLF into LF; a carriage return left at the end would spoil this comparison.
    qsizetype at = lines.indexOf(QStringLiteral("## Layout of the code"));
    if (at < 0) {
        table.errors << QStringLiteral("README.md has no heading \"## Layout of the code\"");
        return table;
    }
    // Prose between the heading and the table is skipped. A table line has to begin with the pipe
    // itself, without indentation.
    while (at < lines.size() && !lines[at].startsWith(u'|'))
        ++at;
    if (at >= lines.size()) {
        table.errors << QStringLiteral("README.md has no table under \"Layout of the code\"");
        return table;
    }
    // Columns are found by name, so their order is free and further ones, such as "What it holds",
    // are ignored.
    const QStringList header = cellsOf(lines[at]);
    const qsizetype folderColumn = header.indexOf(QStringLiteral("Folder"));
    const qsizetype libraryColumn = header.indexOf(QStringLiteral("Library"));
    const qsizetype mayUseColumn = header.indexOf(QStringLiteral("May use"));
    if (folderColumn < 0 || libraryColumn < 0 || mayUseColumn < 0) {
        table.errors
                << "README.md, line " + QString::number(at + 1)
                           + ": the layout's table needs the columns Folder, Library and May use";
        return table;
    }
    // The anchors make the whole cell one folder in backticks with its slash; a nested path,
    // capitals or extra words do not match.
    static const QRegularExpression folderCell(QStringLiteral("^`([a-z0-9_-]+)/`$"));
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    // The increment first steps past the header, and the first line not beginning with a pipe ends
    // the table. The index counts from 0, hence the + 1 in the messages.
    for (++at; at < lines.size() && lines[at].startsWith(u'|'); ++at) {
        const QStringList cells = cellsOf(lines[at]);
        // The count is compared before a cell is indexed, so a short row cannot be read past its
        // end; it falls through to the error below.
        if (cells.size() == header.size() && cells[folderColumn].startsWith(u'-'))
            continue; // the line under the header
        const QString where = "README.md, line " + QString::number(at + 1) + ": ";
        // A wrong number of cells leaves an empty match, so that case and a malformed folder cell
        // end in the same error.
        const QRegularExpressionMatch folder = cells.size() == header.size()
                                                       ? folderCell.match(cells[folderColumn])
                                                       : QRegularExpressionMatch();
        if (!folder.hasMatch()) {
            // Reading goes on, so one run reports all the bad rows. The row itself is left out of
            // the layers, and a later row naming its folder is then reported as well.
            table.errors << where + "a row of the layout's table without one `folder/`";
            continue;
        }
        Layer layer;
        layer.folder = folder.captured(1);
        const QString library = cells[libraryColumn];
        // An empty cell or exactly the word "programs" means no library. Such a folder is still a
        // layer that lower rows may use, but its own includes are not checked.
        layer.library = !library.isEmpty() && library != u"programs";
        layer.mayUse = cells[mayUseColumn];
        layer.folders << layer.folder;
        // The current row is appended only at the end of the loop body, so the list holds just the
        // rows above it. For top/ below low/, side/ and mid/, those three are added.
        if (layer.mayUse.contains(QStringLiteral("all of the above"))) {
            for (const Layer &above : std::as_const(table.layers))
                layer.folders << above.folder;
        }
        // Apart from that phrase, only text in backticks grants a right; plain words such as
        // avr-libc are ignored. `low/` ends in a slash and admits the whole folder,
        // `side/shared.h` admits that single header, and both need their first part among the rows
        // above.
        for (const QRegularExpressionMatch &match : quoted.globalMatch(layer.mayUse)) {
            const QString used = match.captured(1);
            const QString usedFolder = used.section(u'/', 0, 0);
            const bool isAbove
                    = std::any_of(table.layers.cbegin(), table.layers.cend(),
                                  [&](const Layer &above) { return above.folder == usedFolder; });
            if (!isAbove)
                table.errors << where + layer.folder + "/ may use " + used
                                        + ", which is no folder above it in the table";
            else if (used.endsWith(u'/'))
                layer.folders << usedFolder;
            else
                layer.headers << used;
        }
        // Appending last also means that a row quoting its own folder finds it not above and is an
        // error; its own folder was granted already.
        table.layers << layer;
    }
    if (table.layers.isEmpty())
        table.errors << QStringLiteral("README.md: the layout's table has no rows");
    return table;
}

// The comparison is case-sensitive and looks at the end of the name only, so a full path works as
// well as a bare file name.
bool isSource(const QString &fileName)
{
    static const QStringList suffixes { QStringLiteral(".h"), QStringLiteral(".hpp"),
                                        QStringLiteral(".c"), QStringLiteral(".cc"),
                                        QStringLiteral(".cpp") };
    return std::any_of(suffixes.cbegin(), suffixes.cend(),
                       [&](const QString &suffix) { return fileName.endsWith(suffix); });
}

// Every include in the folder's sources that reaches a folder of the sources the layer may not
// use, as "file:line: what and why". An include with no folder is the folder's own file; one
// whose first part is no folder of the sources is a system or Qt header.
QStringList crossingsOf(const QString &root, const Layer &layer, int *filesRead)
{
    // Only blanks may stand before the #, which leaves out includes behind //. Each line is
    // matched alone, so one inside a block comment or an inactive #if still counts. The path is
    // the second capture; the first, the opening quote or bracket, is not used.
    static const QRegularExpression include(
            QStringLiteral("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]"));
    const QDir rootDir(root);
    QStringList crossings;
    // Files in sub-folders belong to the same layer: mid/deep/deep.cpp is held to the row of mid/.
    // A missing folder yields no files and no message, which the caller can tell from filesRead.
    QDirIterator it(rootDir.filePath(layer.folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!isSource(path))
            continue;
        QFile file(path);
        // An unreadable file is reported among the crossings, so the test fails instead of passing
        // over it.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            crossings << path + ": " + file.errorString();
            continue;
        }
        // Adds to the caller's counter without resetting it, so the caller has to start it at 0.
        ++*filesRead;
        const QString name = rootDir.relativeFilePath(path);
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype number = 1; number <= lines.size(); ++number) {
            const QRegularExpressionMatch match = include.match(lines[number - 1]);
            if (!match.hasMatch())
                continue;
            const QString included = match.captured(2);
            const QString at = name + u':' + QString::number(number) + ": " + layer.folder
                               + "/ includes " + included;
            // Tested before the first part is looked up, because mid/../top/top.h starts with a
            // permitted folder and would pass. Splitting at the slashes catches only a whole part
            // "..", not a file name with two dots in it.
            if (included.split(u'/').contains(QStringLiteral(".."))) {
                crossings << at + ", reaching out of its folder by a relative path";
                continue;
            }
            if (!included.contains(u'/'))
                continue;
            // The disk decides what is a folder of the sources: QtCore/QString is skipped as long
            // as the root has no folder QtCore, while tests/helper.h is checked because tests/
            // exists.
            const QString folder = included.section(u'/', 0, 0);
            if (!QFileInfo(rootDir.filePath(folder)).isDir())
                continue;
            // Single headers are compared by their full path, so permitting side/shared.h does not
            // admit side/inner.h.
            if (!layer.folders.contains(folder) && !layer.headers.contains(included))
                crossings << at + ", but " + layer.folder + "/ may use " + layer.mayUse
                                     + " (README.md, Layout of the code)";
        }
    }
    return crossings;
}

// QVERIFY and QCOMPARE return from this helper only: a failure marks the test as failed, but the
// caller runs on. The file is closed on return, so what was written can be read straight
// afterwards.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

} // namespace

// The layers of the sources, as the README's table of the layout draws them: a library folder
// includes its own headers and those of the folders its "May use" column names, all above it
// in the table. The build lets a library see only the headers of what it links
// (cmake/exposeheaders.cmake); this reads every include, so that the table, the build and the
// sources cannot drift apart.
class TestIncludeLayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theTableNamesEveryFolder();
    void includesStayInTheirLayers_data();
    void includesStayInTheirLayers();
    void aCrossingIsNamed_data();
    void aCrossingIsNamed();
    void aTableUsingWhatIsBelowIsRefused();

private:
    // The build has to define the macro as a string literal, since QStringLiteral accepts nothing
    // else.
    QString m_root = QStringLiteral(PINELUME_SOURCE_DIR);
    // Filled by initTestCase and only read after that; the tests on temporary trees use tables of
    // their own.
    LayerTable m_table;
};

// QTest runs this before the data functions, one of which makes its rows from the table. Errors
// are kept here and reported by theTableNamesEveryFolder.
void TestIncludeLayers::initTestCase()
{
    m_table = readLayerTable(QDir(m_root).filePath(QStringLiteral("README.md")));
}

// Compares table and disk both ways: each row has to be a folder, and each folder directly under
// the root with a CMakeLists.txt has to have a row. Folders without that file are left alone.
void TestIncludeLayers::theTableNamesEveryFolder()
{
    QVERIFY2(m_table.errors.isEmpty(), qPrintable(m_table.errors.join(u'\n')));
    QSet<QString> inTable;
    for (const Layer &layer : std::as_const(m_table.layers)) {
        inTable << layer.folder;
        QVERIFY2(QFileInfo(QDir(m_root).filePath(layer.folder)).isDir(),
                 qPrintable("README.md names " + layer.folder + "/, which is no folder"));
    }
    // A folder that builds something but is missing from the table would go unchecked.
    const QStringList folders = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList missing;
    for (const QString &folder : folders) {
        if (QFileInfo::exists(QDir(m_root).filePath(folder + "/CMakeLists.txt"))
            && !inTable.contains(folder))
            missing << folder + u'/';
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable("folders missing from README.md's layout table: " + missing.join(", ")));
}

// Passes the index of the layer in m_table and uses the folder as the tag, so a failure shows
// which library it concerns.
void TestIncludeLayers::includesStayInTheirLayers_data()
{
    QTest::addColumn<qsizetype>("row");
    for (qsizetype row = 0; row < m_table.layers.size(); ++row) {
        if (m_table.layers[row].library)
            QTest::newRow(qPrintable(m_table.layers[row].folder + u'/')) << row;
    }
}

void TestIncludeLayers::includesStayInTheirLayers()
{
    QFETCH(qsizetype, row);
    const Layer &layer = m_table.layers[row];
    int filesRead = 0;
    const QStringList crossings = crossingsOf(m_root, layer, &filesRead);
    QVERIFY2(crossings.isEmpty(), qPrintable(crossings.join(u'\n')));
    // Without files there are no crossings either, so an empty folder would pass without having
    // been checked.
    QVERIFY2(filesRead > 0, qPrintable(layer.folder + "/ holds no source to check"));
}

// An expected crossing is only the beginning of the message, so most rows can stop before the text
// of the "May use" column.
void TestIncludeLayers::aCrossingIsNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("crossing"); // empty: allowed

    QTest::newRow("a folder above") << "mid/mid.cpp" << QByteArray("#include \"low/low.h\"") << "";
    QTest::newRow("its own folder") << "mid/mid.cpp" << QByteArray("#include \"mid/mid.h\"") << "";
    QTest::newRow("beside it") << "mid/mid.cpp" << QByteArray("#include \"mid.h\"") << "";
    QTest::newRow("a system header")
            << "mid/mid.cpp" << QByteArray("#include <QtCore/QString>") << "";
    QTest::newRow("the one header allowed")
            << "mid/mid.cpp" << QByteArray("#include \"side/shared.h\"") << "";
    QTest::newRow("a comment") << "mid/mid.cpp" << QByteArray("// #include \"top/top.h\"") << "";
    QTest::newRow("all of the above")
            << "top/top.cpp" << QByteArray("#include \"mid/mid.h\"") << "";

    const QString up = "mid/mid.cpp:2: mid/ includes top/top.h, but mid/ may use";
    QTest::newRow("a folder below") << "mid/mid.cpp" << QByteArray("#include \"top/top.h\"") << up;
    QTest::newRow("a header") << "mid/mid.h" << QByteArray("#include \"top/top.h\"")
                              << "mid/mid.h:2: mid/ includes top/top.h, but mid/ may use";
    QTest::newRow("angle brackets") << "mid/mid.cpp" << QByteArray("#include <top/top.h>") << up;
    QTest::newRow("spaced out") << "mid/mid.cpp" << QByteArray("  #  include \"top/top.h\"") << up;
    QTest::newRow("the tests") << "mid/mid.cpp" << QByteArray("#include \"tests/helper.h\"")
                               << "mid/mid.cpp:2: mid/ includes tests/helper.h, but mid/ may use";
    QTest::newRow("another header of the allowed one's folder")
            << "mid/mid.cpp" << QByteArray("#include \"side/inner.h\"")
            << "mid/mid.cpp:2: mid/ includes side/inner.h, but mid/ may use";
    QTest::newRow("a relative path") << "mid/mid.cpp" << QByteArray("#include \"../top/top.h\"")
                                     << "mid/mid.cpp:2: mid/ includes ../top/top.h, reaching out";
    QTest::newRow("in a sub-folder") << "mid/deep/deep.cpp" << QByteArray("#include \"top/top.h\"")
                                     << "mid/deep/deep.cpp:2: mid/ includes top/top.h, but";
    // The column of low/ has nothing in backticks, so low/ may use only itself, and the message
    // repeats the column's words.
    QTest::newRow("the bottom") << "low/low.cpp" << QByteArray("#include \"side/shared.h\"")
                                << "low/low.cpp:2: low/ includes side/shared.h, but low/ may "
                                   "use the standard library only";
}

// A small tree of the sources with a table of its own: each row is one include in one file.
void TestIncludeLayers::aCrossingIsNamed()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, line);
    QFETCH(QString, crossing);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    writeFile(root.filePath(QStringLiteral("README.md")),
              "# A project\n\n## Layout of the code\n\nOne folder, one library.\n\n"
              "| Folder | Library | What it holds | May use |\n"
              "|---|---|---|---|\n"
              "| `low/` | `low` | the bottom | the standard library only |\n"
              "| `side/` | `side` | `shared.h` and its own code | the standard library only |\n"
              "| `mid/` | `mid` | the middle | `low/`, `side/shared.h` |\n"
              "| `top/` | `top` | the program | all of the above |\n"
              "| `tests/` | programs | the tests | what they test |\n\n"
              "## Licence\n");
    // These stubs also create the folders; without top/ or tests/ on disk an include of them would
    // be taken for a system header.
    for (const char *header : { "low/low.h", "side/shared.h", "side/inner.h", "mid/mid.h",
                                "top/top.h", "tests/helper.h" })
        writeFile(root.filePath(QString::fromLatin1(header)), "#pragma once\n");
    // For the row "a header" this replaces the stub mid/mid.h, as opening for writing truncates
    // the file.
    writeFile(root.filePath(file), "#include <string>\n" + line + "\nint x;\n");

    const LayerTable table = readLayerTable(root.filePath(QStringLiteral("README.md")));
    QVERIFY2(table.errors.isEmpty(), qPrintable(table.errors.join(u'\n')));
    QCOMPARE(table.layers.size(), 5);
    QStringList crossings;
    // All library layers are checked, not just the one holding the file, so a false report from
    // another layer fails the row too. The row of tests/ says "programs" and is skipped.
    for (const Layer &layer : table.layers) {
        int filesRead = 0;
        if (layer.library)
            crossings << crossingsOf(root.path(), layer, &filesRead);
    }
    if (crossing.isEmpty()) {
        QVERIFY2(crossings.isEmpty(), qPrintable(crossings.join(u'\n')));
    } else {
        // The count comes first, so first() is not called on an empty list.
        QCOMPARE(crossings.size(), 1);
        QVERIFY2(crossings.first().startsWith(crossing), qPrintable(crossings.first()));
    }
}

void TestIncludeLayers::aTableUsingWhatIsBelowIsRefused()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    writeFile(root.filePath(QStringLiteral("README.md")),
              "## Layout of the code\n\n"
              "| Folder | Library | What it holds | May use |\n"
              "|---|---|---|---|\n"
              "| `firmware/` | `fw` | the host's side | `board/protocol.h` |\n"
              "| `board/` | `player` | the player | avr-libc |\n");
    const LayerTable table = readLayerTable(root.filePath(QStringLiteral("README.md")));
    QCOMPARE(table.errors,
             QStringList { "README.md, line 5: firmware/ may use board/protocol.h, which is no "
                           "folder above it in the table" });
}

QTEST_GUILESS_MAIN(TestIncludeLayers)
#include "tst_includelayers.moc"

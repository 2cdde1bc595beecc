/*
 * Drives a ShowDocument through edits, undo, saving and opening, and checks its modified flag,
 * path, figures and undo history after each. Every test starts from a fresh document opened on a
 * newly written file with the single figure "Red". Failures arrive as a PinelumeError, after which
 * the document must be just as it was.
 */
#include "model/pinelumeerror.h"
#include "show/show.h"
#include "showdocument/showdocument.h"
#include "showdocument/showedits.h"
#include "tests/support/namedfigures.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

// The show document without a window: whether it is saved follows its own history's clean
// state, and what fails to be read or written changes nothing.
class TestShowDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void whetherSavedFollowsTheHistory();
    void aFailedSaveKeepsTheChanges();
    void aFailedOpenKeepsTheShow();

private:
    QString names() const;

    // Shared by all the tests and declared before m_show, so the document is destroyed before the
    // directory is removed.
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<ShowDocument> m_show;
};

void TestShowDocument::init()
{
    // Qt Test calls init() before each test. Opening for writing empties the file, so nothing an
    // earlier test left in it remains.
    m_path = m_dir.filePath("Party.txt");
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n");
    // Closing flushes the buffered bytes; the document opens the file by its path and would
    // otherwise miss them.
    file.close();
    m_show = std::make_unique<ShowDocument>();
    m_show->open(m_path);
}

QString TestShowDocument::names() const
{
    QString names;
    for (const NamedFigure &figure : m_show->show().figures())
        names += QString::fromStdString(figure.name);
    return names;
}

void TestShowDocument::whetherSavedFollowsTheHistory()
{
    QSignalSpy state(m_show.get(), &ShowDocument::stateChanged);
    QCOMPARE(m_show->path(), QFileInfo(m_path).absoluteFilePath());
    QCOMPARE(m_show->displayName(), QString("Party.txt"));
    QVERIFY(!m_show->isModified());
    QCOMPARE(m_show->undoStack()->count(), 0);

    QUndoStack *history = m_show->undoStack();
    m_show->edits().insert(1, { namedFigure(1, { 0 }, 5, "Star") }, "Add");
    QVERIFY(m_show->isModified());
    history->undo();
    QVERIFY(!m_show->isModified()); // back to the show as opened
    history->redo();
    QVERIFY(m_show->isModified());
    // One signal for each change of the modified flag: insert, undo, redo. The spy was made after
    // init() opened the file, so that is not counted.
    QCOMPARE(state.size(), 3);

    const QString other = m_dir.filePath("Other.txt");
    // Saving moves the clean state to the step with "Star", so undoing now leaves it.
    m_show->saveAs(other);
    QVERIFY(!m_show->isModified());
    QCOMPARE(m_show->path(), other);
    // Undone, the show differs from its file again; redone, it is the file's again.
    history->undo();
    QVERIFY(m_show->isModified());
    QCOMPARE(names(), QString("Red"));
    history->redo();
    QVERIFY(!m_show->isModified());
    QCOMPARE(names(), QString("RedStar"));

    // Opening starts a history of its own.
    m_show->open(m_path);
    // The pointer was taken before open(), so the document must empty its stack rather than
    // replace it.
    QCOMPARE(history->count(), 0);
    QCOMPARE(names(), QString("Red"));
    QVERIFY(!m_show->isModified());
}

void TestShowDocument::aFailedSaveKeepsTheChanges()
{
    // Removing the only figure makes an unsaved change, which the failed save must not mark as
    // saved.
    m_show->edits().remove({ 0 }, "Remove");
    try {
        m_show->saveAs(m_dir.filePath("no folder/Party.txt"));
        QFAIL("saved into a folder that does not exist");
    } catch (const PinelumeError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains("Party.txt"), error.what());
    }
    QVERIFY(m_show->isModified());
    QCOMPARE(m_show->path(), QFileInfo(m_path).absoluteFilePath());
}

void TestShowDocument::aFailedOpenKeepsTheShow()
{
    m_show->edits().insert(0, { namedFigure(1, { 0 }, 5, "Star") }, "Add");
    // The missing file has to be noticed before the figures or the history are touched: one step
    // is still there to undo.
    QVERIFY_THROWS_EXCEPTION(PinelumeError, m_show->open(m_dir.filePath("missing.txt")));
    QCOMPARE(names(), QString("StarRed"));
    QVERIFY(m_show->isModified());
    QCOMPARE(m_show->undoStack()->count(), 1);
    QCOMPARE(m_show->path(), QFileInfo(m_path).absoluteFilePath());
}

QTEST_GUILESS_MAIN(TestShowDocument)
#include "tst_showdocument.moc"

/*
 * Keeps a list of figures, its file path and its undo history in step. The model, the stack and
 * the edits are children of the document, and the edits work on the other two. Reading or writing
 * comes before any change of state, so a throw leaves everything as it was.
 */
#include "showdocument/showdocument.h"

#include "show/showfile.h"
#include "showdocument/showedits.h"
#include "showdocument/showmodel.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

ShowDocument::ShowDocument(QObject *parent)
    : QObject(parent)
    , m_model(new ShowModel(this))
    , m_stack(new QUndoStack(this))
    , m_edits(new ShowEdits(*m_model, *m_stack, this))
{
    m_stack->setObjectName(QStringLiteral("showHistory"));
    connect(m_stack, &QUndoStack::cleanChanged, this, &ShowDocument::stateChanged);
}

const Show &ShowDocument::show() const
{
    return m_model->show();
}

QString ShowDocument::displayName() const
{
    return m_path.isEmpty() ? tr("Untitled show") : QFileInfo(m_path).fileName();
}

bool ShowDocument::isModified() const
{
    return !m_stack->isClean();
}

void ShowDocument::open(const QString &path)
{
    std::vector<NamedFigure> figures = readShowFile(QFile::encodeName(path).toStdString());
    // The old steps go before the new list arrives, since their row numbers only fit the old one.
    m_stack->clear();
    m_model->setFigures(std::move(figures));
    m_path = QFileInfo(path).absoluteFilePath();
    emit stateChanged();
}

void ShowDocument::saveAs(const QString &path)
{
    writeShowFile(QFile::encodeName(path).toStdString(), show().figures());
    m_path = QFileInfo(path).absoluteFilePath();
    m_stack->setClean();
    // setClean signals only when the clean state changes; this covers a save that changes just the
    // path.
    emit stateChanged();
}

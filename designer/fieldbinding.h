#pragma once

#include <QObject>

class FigureDocument;
class QLineEdit;

// Keeps one of the window's fields and the document's text for it the same: what the user
// types or a spinner sets goes into the document (a refused text ends in the error box), and
// what the document changes shows in the field.
class FieldBinding : public QObject
{
    Q_OBJECT

public:
    FieldBinding(QLineEdit *edit, FigureDocument &document, int field);

private:
    QLineEdit *m_edit;
    FigureDocument &m_document;
    int m_field;
    bool m_typed = false; // the text changing now was typed: Qt tells so just before
};

/*
 * Joins one line edit and one document text in both directions, through their change signals.
 */
#include "designer/fieldbinding.h"

#include "document/figuredocument.h"
#include "messages/guarded.h"

#include <QLineEdit>

#include <utility>

FieldBinding::FieldBinding(QLineEdit *edit, FigureDocument &document, int field)
    : QObject(edit)
    , m_edit(edit)
    , m_document(document)
    , m_field(field)
{
    connect(edit, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Reading the flag clears it, so a later change made by code counts as Set.
        const auto edit = std::exchange(m_typed, false) ? FigureDocument::Edit::Typed
                                                        : FigureDocument::Edit::Set;
        runGuarded([&] { m_document.setText(m_field, text, edit); });
    });
    connect(&document, &FigureDocument::textChanged, this,
            [this](int changed, const QString &text) {
                // An equal text is left alone: setText() would still move the cursor to the end.
                if (changed == m_field && m_edit->text() != text)
                    m_edit->setText(text);
            });
}

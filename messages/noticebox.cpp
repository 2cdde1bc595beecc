/*
 * Shows a notice with the caption and full stop that ErrorBox would give it, through a presenter
 * if one is set and otherwise in a modal box.
 */
#include "messages/noticebox.h"

#include <QApplication>
#include <QMessageBox>

namespace NoticeBox {

namespace {

    // Separate from ErrorBox's presenter, so a test has to replace each on its own.
    ErrorBox::Presenter &presenter()
    {
        static ErrorBox::Presenter current;
        return current;
    }

} // namespace

void show(const QString &message)
{
    const QString caption = ErrorBox::applicationTitle(QCoreApplication::applicationFilePath());
    const QString text = ErrorBox::boxText(message);
    if (presenter()) {
        presenter()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void setPresenter(ErrorBox::Presenter replacement)
{
    presenter() = std::move(replacement);
}

} // namespace NoticeBox

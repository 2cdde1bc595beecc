/*
 * Shows an error to the user after letting go of the mouse and of any pressed button. show makes
 * the caption from the executable's name and the text from the message, then hands both to the
 * presenter if one is set, else to a modal box. The presenter lives in one static, which
 * setPresenter replaces.
 */
#include "messages/errorbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace ErrorBox {

namespace {

    Presenter &presenter()
    {
        static Presenter current;
        return current;
    }

    // A held spinner arrow would keep repeating behind the box and stack up one box per step.
    void cancelMouseCapture()
    {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *button = qobject_cast<QAbstractButton *>(widget);
            if (button && button->isDown())
                button->setDown(false);
        }
    }

    void showModalBox(const QString &caption, const QString &text)
    {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

} // namespace

QString boxText(const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    if (utf8.isEmpty())
        return message;
    qsizetype lead = utf8.size() - 1;
    // Steps back over UTF-8 continuation bytes: "é" is C3 A9, so C3 is compared and, being above
    // 0x2E, gets a full stop. A closing ")" (0x29) gets none.
    while (lead > 0 && (static_cast<unsigned char>(utf8[lead]) & 0xC0) == 0x80)
        --lead;
    if (static_cast<unsigned char>(utf8[lead]) > static_cast<unsigned char>('.'))
        return message + QLatin1Char('.');
    return message;
}

QString applicationTitle(const QString &executablePath)
{
    const QString fileName = QFileInfo(executablePath).fileName();
    // Without a dot indexOf gives -1, and left(-1) keeps the whole name.
    const QString title = fileName.left(fileName.indexOf(QLatin1Char('.')));
    return title.left(1) + title.mid(1).toLower();
}

void show(const QString &message)
{
    cancelMouseCapture();
    const QString caption = applicationTitle(QCoreApplication::applicationFilePath());
    const QString text = boxText(message);
    // An empty std::function counts as false, so setting one brings the modal box back.
    if (presenter())
        presenter()(caption, text);
    else
        showModalBox(caption, text);
}

void setPresenter(Presenter replacement)
{
    presenter() = std::move(replacement);
}

} // namespace ErrorBox

#include "messages/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

namespace {

    // Owned by the application, which outlives every text.
    void installFrom(const QString &name, const QString &folder)
    {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }

} // namespace

void install()
{
    // Qt's own first: a later translator is asked first, and ours has no text of Qt's.
    installFrom(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    installFrom(QStringLiteral("pinelume"), QStringLiteral(":/i18n"));
}

} // namespace Translations

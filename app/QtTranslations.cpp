/*
 * Switches Qt's Arabic translator on or off. Any translator installed by an earlier call is
 * removed and deleted first, so repeated language switches never stack translators.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool useQtTranslations(bool arabic)
{
    // A QPointer empties itself when its object is destroyed, so this check never touches a freed
    // translator.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (!arabic)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

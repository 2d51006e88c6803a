/*
 * Makes the desktop program Polish: sets the default locale, loads Qt's Polish texts and sets the
 * title the desktop shows.
 */
#include "ui/PolishApplication.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vorn {

bool InstallPolishTranslations(QCoreApplication& app)
{
    // Parented to the application, which then owns it; it is deleted here when loading fails, and
    // SetUpPolishApplication carries on without it.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pl"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

void SetUpPolishApplication(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    InstallPolishTranslations(app);
    QApplication::setApplicationDisplayName(kApplicationTitle);
}

} // namespace vorn

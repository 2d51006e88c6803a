#pragma once

#include <QString>

class QApplication;
class QCoreApplication;

namespace vorn {

inline const QString kApplicationTitle = QStringLiteral("VORN 2000 - Środki Trwałe");

// Loads Qt's own Polish texts (standard buttons "&Tak", "&Nie", "Anuluj" ...).
// False when the translation file is not installed.
bool InstallPolishTranslations(QCoreApplication& app);

// The desktop program is Polish whatever the environment's language says: Qt's own dialogs,
// buttons and calendars take the Polish locale and Qt's Polish texts, and the application
// carries its title (shown by the desktop for the program and after the windows' captions).
void SetUpPolishApplication(QApplication& app);

} // namespace vorn

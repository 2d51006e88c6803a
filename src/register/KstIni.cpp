/*
 * Reads and writes the firm's KST.Ini through QSettings in INI format, with keys written as
 * section/key; each call opens the file anew, so a value written by one call is seen by the next.
 */
#include "register/KstIni.h"

#include "common/Paths.h"
#include "store/Scope.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vorn {

KstIni::KstIni(const QString& rootPath, int firm)
    : m_file(JoinPath({FirmFolder(rootPath, firm), QStringLiteral("KST.Ini")}))
{
}

QString KstIni::tableChoice() const
{
    QSettings ini(m_file, QSettings::IniFormat);
    return ini.value(kSection + QLatin1Char('/') + kTableKey).toString();
}

void KstIni::setTableChoice(const QString& choice)
{
    // Creates the firm folder when it is absent, so the file can be made on the first write.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSettings ini(m_file, QSettings::IniFormat);
    ini.setValue(kSection + QLatin1Char('/') + kTableKey, choice);
}

QString KstIni::noticeFlag() const
{
    QSettings ini(m_file, QSettings::IniFormat);
    return ini.value(kSection + QLatin1Char('/') + kNoticeKey).toString();
}

void KstIni::setNoticeSuppressed(bool suppressed)
{
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSettings ini(m_file, QSettings::IniFormat);
    ini.setValue(kSection + QLatin1Char('/') + kNoticeKey,
                 suppressed ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace vorn

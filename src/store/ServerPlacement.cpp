/*
 * Converts between a server address in URL form, the INI file that marks a scope's folder as
 * living on a server, and the schema names of scopes. ParseServerUrl and ServerAddress::url turn
 * text into fields and back, percent-decoding and encoding each part. ReadServerPlacement and
 * WriteServerPlacement keep the same fields under the PostgreSQL section of the scope's .server
 * file. A process-wide NewScopePlacement callback, guarded by a mutex, is stored by
 * SetNewScopePlacement. PlaceNewScope consults it and writes a server file only into a folder that
 * holds no database of the scope yet.
 */
#include "store/ServerPlacement.h"

#include "common/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <mutex>

namespace vorn {

namespace {

// Every key of a server file lives under this INI group.
const QString kSection = QStringLiteral("PostgreSQL");

QString badUrl(const QString& url)
{
    return QStringLiteral("Niepoprawny adres serwera: %1\nOczekiwano "
                          "postgresql://UŻYTKOWNIK@SERWER:PORT/BAZA.")
        .arg(url);
}

QString decoded(const QString& part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

QString encoded(const QString& part)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(part));
}

std::mutex& placementMutex()
{
    // Function-local statics are built on first use, thread-safely, so the mutex and callback
    // exist whatever the order of static initialization.
    static std::mutex m;
    return m;
}

NewScopePlacement& newScopePlacement()
{
    static NewScopePlacement placement;
    return placement;
}

} // namespace

QString ServerAddress::url() const
{
    QString out = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        out += encoded(user) + QLatin1Char('@');
    out += encoded(host) + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') +
           encoded(database);
    return out;
}

ServerAddress ParseServerUrl(const QString& url)
{
    static const QRegularExpression form(
        QStringLiteral("^postgres(?:ql)?://(?:([^@/]*)@)?([^:/@]+)(?::([^/]*))?/([^/?#]+)$"));
    const auto m = form.match(url.trimmed());
    if (!m.hasMatch())
        throw ValidationError(badUrl(url));
    ServerAddress a;
    const QString userPart = m.captured(1);
    // A colon in the user part means user:password, which is refused.
    if (userPart.contains(QLatin1Char(':')))
        throw ValidationError(QStringLiteral(
            "Adres serwera nie może zawierać hasła: adres trafia do plików konfiguracji.\n"
            "Hasło należy zapisać w pliku ~/.pgpass z prawami 0600."));
    a.user = decoded(userPart);
    a.host = decoded(m.captured(2));
    a.database = decoded(m.captured(4));
    // An absent or empty port, as in "db1:/inst", keeps the default 5432.
    if (m.capturedLength(3) > 0) {
        bool ok = false;
        a.port = m.captured(3).toInt(&ok);
        // toInt fails on non-digits, and the range check refuses 0 and values above 65535, e.g.
        // 70000.
        if (!ok || a.port < 1 || a.port > 65535)
            throw ValidationError(
                QStringLiteral("Niepoprawny numer portu w adresie serwera: %1").arg(m.captured(3)));
    }
    if (a.host.isEmpty() || a.database.isEmpty())
        throw ValidationError(badUrl(url));
    return a;
}

bool IsPlainSchemaName(const QString& name)
{
    // One letter plus up to 62 more gives at most 63 characters; upper case is refused since
    // unquoted names fold to lower case.
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

QString ScopeSchemaName(Scope scope, int firmNumber)
{
    switch (scope) {
    case Scope::Firm:
        // Padded to five digits: firm 7 gives f00007; six or more digits are written in full.
        return QStringLiteral("f%1").arg(firmNumber, 5, 10, QLatin1Char('0'));
    case Scope::Global:
        return QStringLiteral("st");
    case Scope::Admin:
        return QStringLiteral("ad");
    }
    return {};
}

QString ServerFileName(Scope scope)
{
    QString name = ScopeFileName(scope);
    // Cuts at the last dot, so firm.sqlite gives firm.server.
    name.truncate(name.lastIndexOf(QLatin1Char('.')));
    return name + QStringLiteral(".server");
}

std::optional<ServerPlacement> ReadServerPlacement(Scope scope, const QString& folder)
{
    const QString file = QDir(folder).filePath(ServerFileName(scope));
    if (!QFileInfo::exists(file))
        return std::nullopt;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(kSection);
    ServerPlacement p;
    p.server.host = ini.value(QStringLiteral("Host")).toString();
    // A missing Port key gives 5432; a non-numeric value gives 0.
    p.server.port = ini.value(QStringLiteral("Port"), 5432).toInt();
    p.server.database = ini.value(QStringLiteral("Database")).toString();
    p.server.user = ini.value(QStringLiteral("User")).toString();
    p.server.passFile = ini.value(QStringLiteral("PassFile")).toString();
    p.schema = ini.value(QStringLiteral("Schema")).toString();
    // A present file must name a host, a database and a plain schema; otherwise the whole
    // placement is refused rather than partly used.
    if (ini.status() != QSettings::NoError || p.server.host.isEmpty() ||
        p.server.database.isEmpty() || !IsPlainSchemaName(p.schema))
        throw DataError(
            QStringLiteral("Plik %1 nie wskazuje serwera bazy danych (Host, Database, Schema).")
                .arg(QDir::toNativeSeparators(file)));
    return p;
}

void WriteServerPlacement(Scope scope, const QString& folder, const ServerPlacement& placement)
{
    if (!IsPlainSchemaName(placement.schema))
        throw DataError(QStringLiteral("Niepoprawna nazwa schematu: %1").arg(placement.schema));
    // If the folder cannot be made, the write below fails and reports the file.
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(ServerFileName(scope));
    {
        QSettings ini(file, QSettings::IniFormat);
        // Keys of an earlier placement, e.g. a PassFile no longer set, would otherwise remain.
        ini.clear();
        ini.beginGroup(kSection);
        ini.setValue(QStringLiteral("Host"), placement.server.host);
        ini.setValue(QStringLiteral("Port"), placement.server.port);
        ini.setValue(QStringLiteral("Database"), placement.server.database);
        ini.setValue(QStringLiteral("User"), placement.server.user);
        if (!placement.server.passFile.isEmpty())
            ini.setValue(QStringLiteral("PassFile"), placement.server.passFile);
        ini.setValue(QStringLiteral("Schema"), placement.schema);
        ini.endGroup();
        // Writing now lets the status check below report this write's failure.
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw DataError(
                QStringLiteral("Nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(file)));
    }
}

bool ScopeDatabaseExists(Scope scope, const QString& folder)
{
    const QDir dir(folder);
    // Either file counts, so PlaceNewScope never gives a folder a second database.
    return QFileInfo::exists(dir.filePath(ScopeFileName(scope))) ||
           QFileInfo::exists(dir.filePath(ServerFileName(scope)));
}

void SetNewScopePlacement(NewScopePlacement placement)
{
    const std::lock_guard<std::mutex> lock(placementMutex());
    newScopePlacement() = std::move(placement);
}

void PlaceNewScope(Scope scope, const QString& folder)
{
    NewScopePlacement placement;
    {
        const std::lock_guard<std::mutex> lock(placementMutex());
        // The callback is copied under the lock and run after its release, so a slow callback, or
        // one calling SetNewScopePlacement, neither blocks others nor deadlocks.
        placement = newScopePlacement();
    }
    // With no callback set, the default SQLite file is kept; an existing database in either form
    // stays as it is.
    if (!placement || ScopeDatabaseExists(scope, folder))
        return;
    // A callback returning nothing also keeps SQLite for this scope and folder.
    if (const auto p = placement(scope, folder))
        WriteServerPlacement(scope, folder, *p);
}

} // namespace vorn

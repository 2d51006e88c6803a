#include "store/Database.h"
#include "store/SqlDialect.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace vorn {

namespace {

// The error of the connection's last call, as the Qt driver would give it: the engine's text
// and its extended code, which the dialect reads to tell a busy file or a duplicate key.
SqlFailure failure(sqlite3* connection, const QString& what)
{
    const QSqlError error(what, QString::fromUtf8(sqlite3_errmsg(connection)),
                          QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(connection)));
    return SqlFailure(error.text(), error);
}

class SqliteStatement : public NativeStatement
{
public:
    SqliteStatement(sqlite3* connection, const QString& sql) : m_connection(connection)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &m_statement,
                               nullptr) != SQLITE_OK)
            throw failure(connection, QStringLiteral("Nie można przygotować polecenia"));
    }
    ~SqliteStatement() override { sqlite3_finalize(m_statement); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int run(const QVariantList& values) override
    {
        if (values.size() != sqlite3_bind_parameter_count(m_statement))
            throw DataError(QStringLiteral("Liczba wartości (%1) różna od liczby parametrów (%2).")
                                .arg(values.size())
                                .arg(sqlite3_bind_parameter_count(m_statement)));
        for (qsizetype i = 0; i < values.size(); ++i)
            bind(int(i) + 1, values.at(i));
        const int step = sqlite3_step(m_statement);
        if (step != SQLITE_DONE && step != SQLITE_ROW) {
            const SqlFailure refused = failure(m_connection, QStringLiteral("Błąd wykonania"));
            sqlite3_reset(m_statement);
            throw refused;
        }
        sqlite3_reset(m_statement);
        return sqlite3_changes(m_connection);
    }

private:
    // As the Qt driver binds them: a null text or bytes is a null, a text is UTF-16.
    void bind(int n, const QVariant& v)
    {
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_statement, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_statement, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_statement, n, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = bytes.isNull() ? sqlite3_bind_null(m_statement, n)
                                    : sqlite3_bind_blob(m_statement, n, bytes.constData(),
                                                        int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString text = v.toString();
                rc = text.isNull() ? sqlite3_bind_null(m_statement, n)
                                   : sqlite3_bind_text16(m_statement, n, text.utf16(),
                                                         int(text.size() * sizeof(char16_t)),
                                                         SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw failure(m_connection, QStringLiteral("Nie można podstawić wartości"));
    }

    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

std::unique_ptr<NativeStatement> SqliteDialect::prepareNative(QSqlDatabase& db,
                                                              const QString& sql) const
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return std::make_unique<SqliteStatement>(*static_cast<sqlite3* const*>(handle.constData()),
                                             sql);
}

} // namespace vorn

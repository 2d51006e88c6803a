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

// The values the dialect stores in a form of its own (dates as text, truth as a number);
// every other value is bound as it is.
bool storedOtherwise(int type)
{
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::Bool;
}

class SqliteStatement : public NativeStatement
{
public:
    SqliteStatement(const SqlDialect& dialect, sqlite3* connection, const QString& sql)
        : m_dialect(dialect), m_connection(connection)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &m_statement,
                               nullptr) != SQLITE_OK)
            throw failure(connection, QStringLiteral("Nie można przygotować polecenia"));
    }
    ~SqliteStatement() override { sqlite3_finalize(m_statement); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int run(const QVariant* const* values, qsizetype count) override
    {
        if (count != sqlite3_bind_parameter_count(m_statement))
            throw DataError(QStringLiteral("Liczba wartości (%1) różna od liczby parametrów (%2).")
                                .arg(count)
                                .arg(sqlite3_bind_parameter_count(m_statement)));
        for (qsizetype i = 0; i < count; ++i) {
            const QVariant& v = *values[i];
            if (storedOtherwise(v.typeId()))
                bind(int(i) + 1, m_dialect.toDb(v), false);
            else
                bind(int(i) + 1, v, true);
        }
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
    // As the Qt driver binds them: a null text or bytes is a null, a text is UTF-16. A value
    // that lasts until the statement has run (the caller's own) is bound where it is; a value
    // made here for the binding is copied by the engine. Every run binds every parameter
    // before it steps, so no binding of an earlier run is ever read.
    void bind(int n, const QVariant& v, bool lasting)
    {
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_statement, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(m_statement, n,
                                        *static_cast<const qlonglong*>(v.constData()));
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_statement, n, v.toLongLong());
                break;
            case QMetaType::Double:
                rc =
                    sqlite3_bind_double(m_statement, n, *static_cast<const double*>(v.constData()));
                break;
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
            case QMetaType::QString:
                rc = bindText(n, *static_cast<const QString*>(v.constData()), lasting);
                break;
            default:
                rc = bindText(n, v.toString(), false);
            }
        }
        if (rc != SQLITE_OK)
            throw failure(m_connection, QStringLiteral("Nie można podstawić wartości"));
    }

    int bindText(int n, const QString& text, bool lasting)
    {
        if (text.isNull())
            return sqlite3_bind_null(m_statement, n);
        return sqlite3_bind_text16(m_statement, n, text.constData(),
                                   int(text.size() * sizeof(char16_t)),
                                   lasting ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }

    const SqlDialect& m_dialect;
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
    return std::make_unique<SqliteStatement>(
        *this, *static_cast<sqlite3* const*>(handle.constData()), sql);
}

} // namespace vorn

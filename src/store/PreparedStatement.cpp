/*
 * Prepares one SQL text once and runs it many times with fresh values. The constructor reads the
 * parameter names and decides whether they can be bound by position. It then either takes a native
 * statement from the dialect or prepares a forward-only QSqlQuery. The list and map overloads of
 * run both end in the pointer-array overload, which checks the value count, binds
 * dialect-converted values and executes. Any execution failure is reported to the database through
 * noteFailedStatement before the exception propagates.
 */
#include "store/PreparedStatement.h"

#include "store/Database.h"
#include "store/SqlDialect.h"
#include "store/SqlParameters.h"

#include <QVarLengthArray>

namespace vorn {

PreparedStatement::PreparedStatement(Database& db, const QString& sql)
    : m_db(db), m_dialect(db.dialect()), m_query(db.handle())
{
    int occurrences = 0;
    m_names = SqlParameterNames(sql, &occurrences);
    // Binding by position is possible only when the text has exactly one placeholder per name, for
    // example ":a, :b". With ":a, :a" there are two occurrences but one name, so values are bound
    // by ":name" and one value fills both places.
    m_positional = occurrences == m_names.size();
    for (const QString& name : std::as_const(m_names))
        m_placeholders << QLatin1Char(':') + name;
    QSqlDatabase handle = db.handle();
    // When the dialect supplies a native statement, the QSqlQuery is never prepared and every run
    // goes through the native path.
    m_native = m_dialect.prepareNative(handle, sql);
    if (m_native)
        return;
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw StatementFailure(m_dialect, m_query.lastError());
}

PreparedStatement::~PreparedStatement() = default;

int PreparedStatement::run(const QVariantList& values)
{
    // Keeps up to 64 pointers on the stack; the pointers refer into values, which outlives the
    // inner call.
    QVarLengthArray<const QVariant*, 64> each;
    for (const QVariant& v : values)
        each.append(&v);
    return run(each.constData(), each.size());
}

int PreparedStatement::run(const QVariant* const* values, qsizetype count)
{
    // A count mismatch throws before anything is bound, so the query keeps the values of its
    // previous run.
    if (count != m_names.size())
        throw DataError(QStringLiteral("Liczba wartości (%1) różna od liczby parametrów (%2).")
                            .arg(count)
                            .arg(m_names.size()));
    if (m_native) {
        try {
            return m_native->run(values, count);
        } catch (const SqlFailure&) {
            // The failure is recorded on the database first and then rethrown unchanged.
            m_db.noteFailedStatement();
            throw;
        }
    }
    for (qsizetype i = 0; i < count; ++i) {
        // Each value takes the dialect's database form before binding.
        const QVariant value = m_dialect.toDb(*values[i]);
        if (m_positional)
            m_query.bindValue(int(i), value);
        else
            m_query.bindValue(m_placeholders.at(i), value);
    }
    if (!m_query.exec()) {
        m_db.noteFailedStatement();
        throw StatementFailure(m_dialect, m_query.lastError());
    }
    return m_query.numRowsAffected();
}

int PreparedStatement::run(const QVariantMap& params)
{
    QVariantList values;
    values.reserve(m_names.size());
    // Values are gathered in the order of m_names, so keys in params that name no parameter are
    // ignored.
    for (const QString& name : std::as_const(m_names)) {
        const auto it = params.constFind(name);
        if (it == params.constEnd())
            throw DataError(QStringLiteral("Brak wartości parametru :%1.").arg(name));
        values << *it;
    }
    return run(values);
}

} // namespace vorn

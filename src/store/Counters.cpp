#include "store/Counters.h"

#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>

namespace vorn {

namespace {

enum class Attempt
{
    Done,
    Busy
};

// Moves the counter on by `count` and gives the last number drawn.
Attempt drawOnce(Database& db, int counter, qint64 count, qint64* value)
{
    const QVariantMap key{{QStringLiteral("id"), counter}};
    const QVariantMap step{{QStringLiteral("id"), counter}, {QStringLiteral("n"), count}};
    std::optional<WriteTransaction> tx;
    try {
        tx.emplace(db);
    } catch (const SqlFailure& e) {
        if (db.dialect().isBusy(e.sqlError()))
            return Attempt::Busy;
        throw DataError(kCounterAccessError + kCounterOpenSuffix);
    }
    try {
        const QSqlQuery q =
            db.exec(QStringLiteral("UPDATE %1 SET NUMER = COALESCE(NUMER, 0) + :n WHERE ID = :id")
                        .arg(tables::Counters),
                    step);
        if (q.numRowsAffected() == 0) {
            try {
                db.exec(QStringLiteral("INSERT INTO %1 (ID, NUMER) VALUES (:id, :n)")
                            .arg(tables::Counters),
                        step);
            } catch (const SqlFailure& e) {
                if (db.dialect().isBusy(e.sqlError()))
                    throw;
                throw DataError(kCounterInsertError); // the transaction ends unkept
            }
            *value = count;
        } else {
            *value =
                db.scalar(
                      QStringLiteral("SELECT NUMER FROM %1 WHERE ID = :id").arg(tables::Counters),
                      key)
                    .toLongLong();
        }
        tx->commit();
        return Attempt::Done;
    } catch (const SqlFailure& e) {
        tx->rollback();
        if (db.dialect().isBusy(e.sqlError()))
            return Attempt::Busy;
        throw DataError(kCounterAccessError + kCounterOpenSuffix);
    }
}

// The connection's busy timeout, shortened for the counters and given back at the end.
class ShortWait
{
public:
    ShortWait(Database& db, int ms) : m_db(db), m_own(db.busyTimeoutMs())
    {
        m_changed = ms < m_own && m_db.setBusyTimeout(ms);
    }
    ~ShortWait()
    {
        if (m_changed)
            m_db.setBusyTimeout(m_own);
    }
    ShortWait(const ShortWait&) = delete;
    ShortWait& operator=(const ShortWait&) = delete;

private:
    Database& m_db;
    int m_own;
    bool m_changed = false;
};

} // namespace

qint64 NextNumber(Database& db, int counter)
{
    return NextNumbers(db, counter, 1);
}

qint64 NextNumbers(Database& db, int counter, qint64 count)
{
    // The attempts follow one another at once; each may wait its share of the whole wait,
    // never the connection's own timeout, which would keep the user for minutes.
    const ShortWait wait(db, std::max(1, kCounterWaitMs / kCounterAttempts));
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 0; attempt < kCounterAttempts && waited.elapsed() < kCounterWaitMs;
         ++attempt) {
        qint64 last = 0;
        if (drawOnce(db, counter, count, &last) == Attempt::Done)
            return last - count + 1;
    }
    throw DataError(kCounterAccessError + kCounterBusySuffix);
}

QString CounterName(int counter)
{
    static const char* const names[] = {"Środki trwałe",
                                        "Wydarzenia",
                                        "Miejsca użytkowania",
                                        "Grupy środków",
                                        "Plany amortyzacji",
                                        "Wzorce księgować",
                                        "Schematy księgowań",
                                        "Tabele aktualizacji",
                                        "Współczynniki aktualizacji",
                                        "Nagłówki poleceń księgowania",
                                        "Powiązania",
                                        "Blokady",
                                        "Przedziały aktualizacji",
                                        "Karta środka",
                                        "Dokumenty likwidacji",
                                        "Dokumenty przyjęcia",
                                        "Plany globalne",
                                        "Lata obrachunkowe",
                                        "Rodzaje księgowe środków",
                                        "Odpisy aktualizujące"};
    if (counter < 1 || counter > 20)
        return {};
    return QString::fromUtf8(names[counter - 1]);
}

} // namespace vorn

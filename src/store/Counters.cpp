#include "store/Counters.h"

#include "store/Database.h"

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
    try {
        db.beginWrite();
    } catch (const SqlFailure& e) {
        if (db.dialect().isBusy(e.sqlError()))
            return Attempt::Busy;
        throw DataError(kCounterAccessError + kCounterOpenSuffix);
    }
    try {
        QSqlQuery q = db.exec(
            QStringLiteral("UPDATE F00013ST SET NUMER = COALESCE(NUMER, 0) + :n WHERE ID = :id"),
            step);
        if (q.numRowsAffected() == 0) {
            try {
                db.exec(QStringLiteral("INSERT INTO F00013ST (ID, NUMER) VALUES (:id, :n)"), step);
            } catch (const SqlFailure& e) {
                if (db.dialect().isBusy(e.sqlError()))
                    throw;
                db.rollback();
                throw DataError(kCounterInsertError);
            }
            *value = count;
        } else {
            *value = db.scalar(QStringLiteral("SELECT NUMER FROM F00013ST WHERE ID = :id"), key)
                         .toLongLong();
        }
        db.commit();
        return Attempt::Done;
    } catch (const SqlFailure& e) {
        db.rollback();
        if (db.dialect().isBusy(e.sqlError()))
            return Attempt::Busy;
        throw DataError(kCounterAccessError + kCounterOpenSuffix);
    }
}

} // namespace

qint64 NextNumber(Database& db, int counter)
{
    return NextNumbers(db, counter, 1);
}

qint64 NextNumbers(Database& db, int counter, qint64 count)
{
    for (int attempt = 0; attempt < kCounterAttempts; ++attempt) {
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

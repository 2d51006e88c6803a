/*
 * Holds one asset's purchase documents in a RowSet read by ID_SRODKA and edits them in memory
 * until the owner saves the row set. load fixes the asset and reads its rows, and setAsset moves
 * every row to another asset. add and append create rows with a provisional ID from nextId and ask
 * the row set to number new rows on save.
 */
#include "register/PurchaseDocuments.h"

#include "store/Database.h"
#include "store/Tables.h"

#include <algorithm>

namespace vorn {

PurchaseDocuments::PurchaseDocuments() : m_rows(tables::PurchaseDocuments) {}

void PurchaseDocuments::load(Database& db, qint64 asset)
{
    m_asset = asset;
    m_rows.load(db, QStringLiteral("ID_SRODKA = :a"), {{QStringLiteral("a"), asset}});
}

void PurchaseDocuments::setAsset(qint64 asset)
{
    m_asset = asset;
    // Only rows holding another asset are set, so rows that already hold it are left untouched.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).integer(QStringLiteral("ID_SRODKA")) != asset)
            m_rows.setValue(i, QStringLiteral("ID_SRODKA"), asset);
}

int PurchaseDocuments::indexOfNumber(const QString& number) const
{
    return m_rows.indexWhere(
        [&](const Row& r) { return r.str(QStringLiteral("NUMER")) == number; });
}

qint64 PurchaseDocuments::nextId(Database& db)
{
    // MAX(ID) of an empty table is NULL, which toLongLong turns into 0.
    const qint64 stored =
        db.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(tables::PurchaseDocuments))
            .toLongLong();
    qint64 listed = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        listed = std::max(listed, m_rows.at(i).integer(QStringLiteral("ID")));
    // m_lastId keeps the numbers rising between calls, even past removed rows: stored 12, rows up
    // to 14 and m_lastId 0 give 15; the next call sees 15 among the rows and gives 16.
    m_lastId = std::max({stored, listed, m_lastId}) + 1;
    return m_lastId;
}

std::optional<QString> PurchaseDocuments::add(Database& db, const QString& number,
                                              const QString& remarks, int* index)
{
    // A number of spaces only counts as missing; an accepted number is stored as typed, untrimmed.
    if (number.trimmed().isEmpty())
        return purchasetext::kNumberMissing;
    m_rows.numberNewRowsOnSave();
    const int i = m_rows.append(Row({{QStringLiteral("ID"), nextId(db)},
                                     {QStringLiteral("ID_SRODKA"), m_asset},
                                     {QStringLiteral("NUMER"), number},
                                     {QStringLiteral("UWAGI"), remarks}}));
    if (index)
        *index = i;
    return std::nullopt;
}

std::optional<QString> PurchaseDocuments::edit(int i, const QString& number, const QString& remarks)
{
    if (number.trimmed().isEmpty())
        return purchasetext::kNumberMissing;
    m_rows.setValue(i, QStringLiteral("NUMER"), number);
    m_rows.setValue(i, QStringLiteral("UWAGI"), remarks);
    return std::nullopt;
}

void PurchaseDocuments::setNumber(int i, const QString& number)
{
    m_rows.setValue(i, QStringLiteral("NUMER"), number);
}

void PurchaseDocuments::remove(int i)
{
    m_rows.remove(i);
}

// Unlike add, the number is not checked and no remarks are set.
int PurchaseDocuments::append(Database& db, const QString& number)
{
    m_rows.numberNewRowsOnSave();
    return m_rows.append(Row({{QStringLiteral("ID"), nextId(db)},
                              {QStringLiteral("ID_SRODKA"), m_asset},
                              {QStringLiteral("NUMER"), number}}));
}

} // namespace vorn

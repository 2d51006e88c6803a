/*
 * Removes assets from the register together with their purchase documents, group memberships and
 * tax-file data. DeleteMarked and DeleteCurrent first check the delete right and ask the user. The
 * marked path leaves the per-asset checks to CheckDeletion. The single path reads the asset's
 * facts and takes a "D" lock itself. Both end in RemoveAssets, which loads the rows of all four
 * tables, empties the sets and writes them in one save. A test inside that save refuses if any
 * event exists for the assets.
 */
#include "operations/AssetDeletion.h"

#include "common/Messages.h"
#include "operations/AssetFacts.h"
#include "operations/Preconditions.h"
#include "register/RecordRights.h"
#include "store/Database.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "store/TaxFileTable.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

// The lock DeleteCurrent takes on the asset before asking its question.
constexpr QChar kDeletionLock = QLatin1Char('D');

// Identifiers of the register, as the program holds them: integers only.
QString integerList(const QList<qint64>& ids)
{
    // Identifiers {12, 40} become "12,40", which goes straight into the IN clauses below.
    QStringList out;
    for (qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// A status text is a sentence of its own; it is shown with one full stop.
QString asSentence(const QString& text)
{
    // "abc" becomes "abc." and "abc." stays as it is.
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

} // namespace

AssetDeletion::AssetDeletion(Workplace& place, ProgressSink* progress) : m_run(place, progress) {}

QList<qint64> AssetDeletion::DeleteMarked(const QList<qint64>& marked)
{
    // The right is tested before the question, so a user without it is never asked; either refusal
    // returns an empty list.
    if (!m_run.HasRight(kRightDeleteRecord) ||
        !m_run.messages().question(kDeleteMarkedQuestion, DefaultAnswer::No))
        return {};
    const QList<qint64> passed = CheckDeletion(m_run, marked);
    // An empty result means nothing was removed, whether no asset passed or the removal failed.
    if (passed.isEmpty() || !RemoveAssets(m_run.place(), passed))
        return {};
    return passed;
}

bool AssetDeletion::DeleteCurrent(qint64 asset)
{
    if (!m_run.HasRight(kRightDeleteRecord))
        return false;
    const auto facts = ReadAssetFacts(m_run.firm(), m_run.place().year, asset);
    if (!facts) {
        m_run.messages().error(
            QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));
        return false;
    }
    // An accepted asset is refused before any lock is taken.
    if (facts->accepted) {
        m_run.messages().information(kEventsNotEmptyText);
        return false;
    }
    // The lock is taken before the question, so other workstations see the asset as held while the
    // user decides.
    const LockState lock = m_run.Lock(asset, kDeletionLock);
    if (!lock.free()) {
        m_run.messages().information(asSentence(lock.text));
        return false;
    }
    if (!m_run.messages().question(kDeleteOneQuestion, DefaultAnswer::No))
        return false;
    return RemoveAssets(m_run.place(), {asset});
}

bool RemoveAssets(Workplace& place, const QList<qint64>& assets)
{
    // An empty list is refused without touching the database.
    if (assets.isEmpty())
        return false;
    const QString list = integerList(assets);
    RowSet registerRows(tables::Assets);
    RowSet documents(tables::PurchaseDocuments);
    RowSet members(tables::GroupMembers);
    RowSet taxFile(tables::AssetTaxFileData);
    try {
        registerRows.load(place.firm, QStringLiteral("ID IN (%1)").arg(list));
        documents.load(place.firm, QStringLiteral("ID_SRODKA IN (%1)").arg(list));
        members.load(place.firm, QStringLiteral("ID_S IN (%1)").arg(list));
        // A firm whose tables predate the control file's data has none to delete.
        if (place.firm.hasTable(tables::AssetTaxFileData))
            taxFile.load(place.firm, QStringLiteral("ID IN (%1)").arg(list));
    } catch (const VornError&) {
        // A load error is reported and nothing is emptied or saved.
        place.messages.error(kDeletionFailedText);
        return false;
    }
    // When none of the identifiers is in the register, it returns false with no message.
    if (registerRows.isEmpty())
        return false;
    // Each set keeps the rows it loaded; emptying it lets the save below write them as removed.
    // The tax-file set is empty anyway when its table is absent.
    registerRows.clear();
    documents.clear();
    members.clear();
    taxFile.clear();
    // This runs inside the save: an event written meanwhile throws, so the save fails and nothing
    // is removed.
    registerRows.completeOnSave([list](Database& db, RowSet&) {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_SRODKA IN (%2)")
                          .arg(tables::Events, list))
                .toLongLong() > 0)
            throw DataError(kEventsNotEmptyText);
    });
    // All four sets go in one save, so the removal is all or nothing.
    if (!SaveOperation(place.firm, {&registerRows, &members, &documents, &taxFile}, true, false,
                       place.messages)) {
        place.messages.error(kDeletionFailedText);
        return false;
    }
    return true;
}

} // namespace vorn

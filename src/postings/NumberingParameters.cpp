/*
 * Backs the numbering-parameters dialog. load reads the firm's numbering rows into m_rows and
 * keeps a snapshot in m_shown. save compares the edited records with that snapshot and refuses on
 * a missing right, a failed check, posted documents or a No answer. It then writes the rows and
 * registers the renumbering as a callback of the same save. After a successful save it reloads, so
 * the next save compares against the stored values.
 */
#include "postings/NumberingParameters.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "postings/DocumentSymbols.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

// Starts with "." because it finishes the sentence RenumberQuestion begins with the kind's
// wording.
const QString kRenumberTail =
    QStringLiteral(".\r\nSpowoduje to przenumerowanie wszystkich dokumentów tego typu dla "
                   "bieżącego roku obrachunkowego.\r\nCzy chcesz kontynuować ?");

// Matches on NAZWA (name), not SYMBOL, and returns the first match, or nullptr when the kind has
// no record.
const NumberingRecord* recordOf(const QList<NumberingRecord>& records, const QString& kind)
{
    for (const NumberingRecord& r : records)
        if (r.name == kind)
            return &r;
    return nullptr;
}

} // namespace

QString RenumberQuestion(const QString& kind)
{
    // Any kind other than "OT" and "LT" gets the accounting-order wording.
    QString what = QStringLiteral("poleceń księgowania");
    if (kind == kAcceptanceDocument)
        what = QStringLiteral("dokumentów przyjecia");
    else if (kind == kLiquidationDocument)
        what = QStringLiteral("dokumentów likwidacji");
    return QStringLiteral("Nastąpiła zmiana parametrów numeracji ") + what + kRenumberTail;
}

std::optional<NumberingRefusal> CheckNumbering(const QList<NumberingRecord>& edited)
{
    // This order decides which refusal is reported when several kinds fail; a kind missing from
    // the edited list is not checked.
    for (const QString& kind : {kOrderDocument, kLiquidationDocument, kAcceptanceDocument}) {
        const NumberingRecord* r = recordOf(edited, kind);
        if (!r)
            continue;
        if (!r->startNumber)
            return NumberingRefusal{
                kind, NumberingField::StartNumber,
                QStringLiteral("Pole \"NUMER STARTOWY\" dla %1 musi być wypełnione.").arg(kind)};
        if (r->mask.isEmpty())
            return NumberingRefusal{
                kind, NumberingField::Mask,
                QStringLiteral("Pole \"MASKA NUMERACJI\" dla %1 musi być wypełnione.").arg(kind)};
        // "@@" is required only for automatic monthly numbering. The running number starts again
        // each month, so the month in the mask keeps the numbers of different months apart.
        if (r->monthly() && r->automatic() && !r->mask.contains(QStringLiteral("@@")))
            return NumberingRefusal{
                kind, NumberingField::Mask,
                QStringLiteral("Dla numeracji miesięcznej %1 należy w masce umieścić ciąg "
                               "\"@@\".")
                    .arg(kind)};
    }
    return std::nullopt;
}

NumberingParameters::NumberingParameters(Workplace& workplace)
    : m_workplace(workplace), m_rows(std::make_unique<RowSet>(tables::DocumentSymbols))
{
}

NumberingParameters::~NumberingParameters() = default;

QList<NumberingRecord> NumberingParameters::load()
{
    // Replacing the RowSet drops any updates left from an earlier save attempt before the rows are
    // read again.
    m_rows = std::make_unique<RowSet>(tables::DocumentSymbols);
    m_rows->load(m_workplace.firm);
    m_shown.clear();
    // m_shown follows the order of DocumentKinds, skips kinds without a row, and is the baseline
    // save compares with.
    for (const QString& kind : DocumentKinds()) {
        const int i = m_rows->indexWhere(
            [&kind](const Row& r) { return r.str(QStringLiteral("NAZWA")) == kind; });
        if (i >= 0)
            m_shown << NumberingRecord::fromRow(m_rows->at(i));
    }
    return m_shown;
}

bool NumberingParameters::postedDocumentsExist(const QString& kind)
{
    const FiscalYearContext& year = m_workplace.year;
    Database& firm = m_workplace.firm;
    // Both ends belong to the year: an order posted on its first or last day counts, as an
    // acceptance on the first day of the year or the last closed day does.
    if (kind == kOrderDocument)
        return firm
            .firstRow(QStringLiteral("SELECT ID FROM %1 WHERE DATAWYST >= :pocz AND DATAWYST <= "
                                     ":koniec AND ZAKSIEGOWANE = 'T'")
                          .arg(tables::OrderHeaders),
                      {{QStringLiteral("pocz"), year.StartDate},
                       {QStringLiteral("koniec"), year.EndDate}})
            .has_value();
    const int type = kind == kAcceptanceDocument ? EventType::Acceptance : EventType::Liquidation;
    return firm
        .firstRow(QStringLiteral("SELECT ID FROM %1 WHERE TYP = :typ AND DATA1 >= :pocz "
                                 "AND DATA1 < :poZamknieciu")
                      .arg(tables::Events),
                  {{QStringLiteral("typ"), type},
                   {QStringLiteral("pocz"), year.StartDate},
                   {QStringLiteral("poZamknieciu"), year.ClosedTo.addDays(1)}})
        .has_value();
}

NumberingParameters::Outcome NumberingParameters::save(const QList<NumberingRecord>& edited,
                                                       ProgressSink* progress)
{
    Outcome out;
    UserMessages& messages = m_workplace.messages;
    // The refusal here carries no kind, field or message.
    if (!m_workplace.rights.HasFirmRight(kRightNumberingParameters, &messages)) {
        out.refusal = NumberingRefusal{};
        return out;
    }
    if (const auto refusal = CheckNumbering(edited)) {
        messages.error(refusal->message);
        out.refusal = refusal;
        return out;
    }
    QList<NumberingRecord> renumber;
    try {
        for (const QString& kind : DocumentKinds()) {
            const NumberingRecord* now = recordOf(edited, kind);
            const NumberingRecord* before = recordOf(m_shown, kind);
            // A kind missing from the edited list is skipped. A kind with no earlier row counts as
            // changed, so it is still checked and asked about.
            if (!now || (before && now->sameNumbering(*before)))
                continue;
            // This is checked before the question. Returning here stops at this kind, so later
            // kinds are not looked at and no row is written.
            if (postedDocumentsExist(kind)) {
                messages.error(kPostedDocumentsExist);
                out.refusal = NumberingRefusal{kind, NumberingField::None, kPostedDocumentsExist};
                return out;
            }
            // Answering No returns a refusal with an empty message that points at the mask;
            // nothing has been written yet.
            if (!messages.question(RenumberQuestion(kind), DefaultAnswer::No)) {
                out.refusal = NumberingRefusal{kind, NumberingField::Mask, {}};
                return out;
            }
            renumber << *now;
        }
        for (const NumberingRecord& r : edited) {
            // Rows are matched by ID. An unknown ID throws DataError, which the catch below turns
            // into a cancelled save.
            const int i = m_rows->indexOfId(r.id);
            if (i < 0)
                throw DataError(QStringLiteral("Brak parametrów numeracji %1.").arg(r.name));
            m_rows->update(i, r.toRow());
        }
        const FiscalYearContext year = m_workplace.year;
        // The renumbering runs as part of the save of m_rows, on the database the save passes in.
        // Rows and renumbered documents are therefore kept or dropped together, and the counts
        // RenumberDocuments returns are not used.
        m_rows->completeOnSave([renumber, year, progress](Database& db, RowSet&) {
            for (const NumberingRecord& r : renumber)
                RenumberDocuments(db, year, r, progress);
        });
        ApplyChanges(m_workplace.firm, {m_rows.get()});
    } catch (const VornError& failure) {
        // Drops the pending row updates; m_shown is left as it was before this save.
        m_rows->cancel();
        InfoWindowRequest w;
        w.caption = kCaptionError;
        w.text = kDataSaveError;
        w.info = QStringList{failure.message()};
        w.iconType = IconType::itError;
        messages.infoWindow(w);
        out.refusal = NumberingRefusal{{}, NumberingField::None, kDataSaveError};
        return out;
    }
    for (const NumberingRecord& r : renumber)
        out.renumbered << r.name;
    if (!out.renumbered.isEmpty())
        messages.information(kRenumberingDone);
    // Reloads so that m_shown holds the saved values.
    load();
    // The flags stay at their defaults when there is no "PK" row.
    if (const NumberingRecord* pk = recordOf(m_shown, kOrderDocument))
        out.flags = {pk->ordersAlways, pk->ordersAsk};
    out.saved = true;
    return out;
}

} // namespace vorn

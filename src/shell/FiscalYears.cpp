/*
 * Keeps the firm's fiscal years: listing them, making one the session's working year, and creating
 * or deleting years. Every method reads the years afresh through FirmFiscalYears, so each decision
 * rests on the table as it is at that moment. ChooseYear loops between the last year stored for
 * the user, the chooser and the optional opener until one year is applied and opened or the user
 * gives up. CreateYear and DeleteYear check first, then check again inside their own write
 * transaction with the years table locked, so that several workstations acting at once cannot
 * break the rule that years follow one another.
 */
#include "shell/FiscalYears.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/SessionState.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

namespace vorn {

namespace {

// Caption of the information window that lists why a year cannot be deleted.
const QString kDeleteCaption = QStringLiteral("Usuwanie roku obrachunkowego");
const QString kYearExists = QStringLiteral("Rok o takim numerze już istnieje.");
// Upper bound of a year's number, also quoted in the refusal text.
constexpr int kLargestRok = 9999;

} // namespace

FiscalYearService::FiscalYearService(Database& firmDb, SessionState& session,
                                     UserMessages& messages, LastYearStore& lastYear)
    : m_db(firmDb), m_session(session), m_messages(messages), m_lastYear(lastYear)
{
}

QList<FiscalYearRow> FiscalYearService::years() const
{
    return FirmFiscalYears(m_db).fiscalYears();
}

std::optional<FiscalYearRow> FiscalYearService::find(int rok) const
{
    // A linear search over a fresh read; no match when the year was deleted meanwhile, for example
    // by the chooser or another workstation.
    for (const FiscalYearRow& row : years())
        if (row.rok == rok)
            return row;
    return std::nullopt;
}

void FiscalYearService::ApplyYear(const FiscalYearRow& row)
{
    // The session takes the row's dates and its number as the label; the browser dates are set end
    // first, then start.
    m_session.year = FiscalYearContext::fromRow(row);
    m_session.yearLabel = QString::number(row.rok);
    m_session.browserData1 = row.dataKonca;
    m_session.browserData2 = row.dataPocz;
}

void FiscalYearService::ChooserCancelled()
{
    // With no year open the label is always reset; with one open it is kept only when it still
    // parses as a number that names an existing year.
    if (!m_session.yearOpen()) {
        m_session.yearLabel = kNoneLabel;
    } else {
        bool ok = false;
        const int rok = m_session.yearLabel.toInt(&ok);
        if (!ok || !find(rok))
            m_session.yearLabel = kNoneLabel;
    }
    // Checked again because the label change above may have closed the year; the context is then
    // cleared and the stored last year becomes -1, so the next start asks.
    if (!m_session.yearOpen()) {
        m_session.year = FiscalYearContext{};
        m_lastYear.saveLastYear(-1);
    }
}

bool FiscalYearService::ChooseYear(bool useLast, bool alwaysAsk, YearChooser& chooser)
{
    QList<FiscalYearRow> rows = years();
    int rok = -1;
    // The stored last year is used only when some year exists; it may itself be -1 or name a year
    // since deleted, which then falls through to asking.
    if (useLast && !rows.isEmpty())
        rok = m_lastYear.lastYear();
    for (;;) {
        std::optional<FiscalYearRow> row;
        if (rok == -1) {
            // A lone year is taken without the chooser unless asking is forced; with two years, or
            // with alwaysAsk, the chooser opens with the working year, or -1, preselected.
            if (!alwaysAsk && rows.size() == 1) {
                row = rows.first();
                m_lastYear.saveLastYear(row->rok);
            } else {
                const int current = m_session.yearOpen() ? m_session.year.Year : -1;
                const auto chosen = chooser.choose(current);
                if (!chosen) {
                    // Cancelling keeps a year that is still open (false, work goes on); with none
                    // open the program is told to end.
                    ChooserCancelled();
                    if (m_session.yearOpen())
                        return false;
                    m_messages.information(
                        QStringLiteral("Nie wybrano roku. Nastąpi zamknięcie programu."));
                    m_session.terminateRequested = true;
                    return false;
                }
                rok = *chosen;
                // Re-read because the chooser may have created or deleted years while it was open.
                rows = years();
            }
        }
        if (!row) {
            row = find(rok);
            // A number with no row, such as a stale last year, forgets the number and goes round
            // again, so the user is asked or the lone year is taken.
            if (!row) {
                rok = -1;
                continue;
            }
        }
        ApplyYear(*row);
        // With no opener set every applied year counts as opened; only then is it stored as the
        // user's last year.
        if (!m_opener || m_opener(*row)) {
            m_lastYear.saveLastYear(row->rok);
            return true;
        }
        // The failed year's labels are cleared, and with alwaysAsk set the next round always goes
        // to the chooser, so the loop ends only by a year that opens or by cancelling.
        m_session.firmLabel = kNoneLabel;
        m_session.yearLabel = kNoneLabel;
        rok = -1;
        rows = years();
        alwaysAsk = true; // the year that failed to open is not taken again without asking
    }
}

NewYearProposal FiscalYearService::ProposeNewYear(const QDate& today) const
{
    const QList<FiscalYearRow> rows = years();
    NewYearProposal p;
    // With no years the proposal is the calendar year of today, for example 2024-01-01 to
    // 2024-12-31, and its start stays editable.
    if (rows.isEmpty()) {
        p.input.rok = today.year();
        p.input.start = QDate(today.year(), 1, 1);
        p.input.end = QDate(today.year(), 12, 31);
        return p;
    }
    const FiscalYearRow& last = rows.last();
    // A following year starts the day after the last one ends and ends on 31 December of that
    // start's year: a last year ending 2024-06-30 gives 2024-07-01 to 2024-12-31, numbered one
    // above the last.
    p.input.start = last.dataKonca.addDays(1);
    p.input.rok = last.rok + 1;
    p.input.end = QDate(p.input.start.year(), 12, 31);
    p.startEditable = false;
    return p;
}

std::optional<YearRefusal> FiscalYearService::ValidateNewYear(const NewYearInput& input) const
{
    return validate(input, years());
}

std::optional<YearRefusal> FiscalYearService::validate(const NewYearInput& input,
                                                       const QList<FiscalYearRow>& rows)
{
    // The checks run in order and the first failure wins; its field says where the dialog puts the
    // focus back.
    if (!input.rok)
        return YearRefusal{QStringLiteral("Musisz wypełnić pozycję ROK OBRACHUNKOWY."), false,
                           YearField::Rok};
    // A number beyond any calendar would leave no room for the years after it.
    if (*input.rok < 1 || *input.rok > kLargestRok)
        return YearRefusal{
            QStringLiteral("Numer roku musi być liczbą od 1 do %1.").arg(kLargestRok), false,
            YearField::Rok};
    // Only the largest existing number matters: the new one must exceed it, not just be unused.
    int largest = std::numeric_limits<int>::min();
    for (const FiscalYearRow& row : rows) {
        if (row.rok == *input.rok)
            return YearRefusal{kYearExists, false, YearField::Rok};
        largest = std::max(largest, row.rok);
    }
    if (!rows.isEmpty() && *input.rok <= largest)
        return YearRefusal{
            QStringLiteral("Numer roku musi być większy od numeru ostatniego zdefiniowanego roku."),
            false, YearField::Rok};
    // Only invalid dates give an error box (error true); every other refusal is shown as
    // information.
    if (!input.start.isValid())
        return YearRefusal{QStringLiteral("Błędna data."), true, YearField::Start};
    if (!input.end.isValid())
        return YearRefusal{QStringLiteral("Błędna data."), true, YearField::End};
    // The span between start and end, as MonthSpan counts it, must lie between 0 and 24; a
    // negative span is an end before the start.
    const int span = MonthSpan(input.start, input.end);
    if (span < 0 || span > 24)
        return YearRefusal{QStringLiteral("Niepoprawna data końca roku obrachunkowego."), false,
                           YearField::End};
    // The end must be the last day of its month as MonthBounds gives it, so 2024-02-28 is refused
    // in a leap year while 2024-02-29 passes.
    if (MonthBounds(input.end).last != input.end)
        return YearRefusal{QStringLiteral("Data końca roku musi być datą końca miesiąca."), false,
                           YearField::End};
    // Years follow one another without a gap or an overlap. The dialog proposes the start
    // and keeps it; this holds for every front end, and against a year another workstation
    // added after the proposal was made.
    if (!rows.isEmpty() && input.start != rows.last().dataKonca.addDays(1))
        return YearRefusal{QStringLiteral("Rok musi się zaczynać %1, dzień po końcu ostatniego "
                                          "zdefiniowanego roku.")
                               .arg(FormatDate(rows.last().dataKonca.addDays(1))),
                           false, YearField::Start};
    return std::nullopt;
}

std::optional<YearRefusal> FiscalYearService::CreateYear(const NewYearInput& input)
{
    // Lacking the right throws before the try block, so it reaches the caller as it is, not as a
    // DataError.
    if (!m_session.user.HasFirmRight(kRightNewYear))
        throw VornError(kNoRightsText, kNoFirmRightCode);
    // The first check, outside any transaction, refuses obvious input without drawing a number.
    if (auto refusal = ValidateNewYear(input))
        return refusal;
    try {
        // The identifier is drawn in a write of its own, before the year's.
        const qint64 id = NextNumber(m_db, Counter::FiscalYears);
        // The checks are made again inside the write that adds the year: of several
        // workstations adding one year at once, one adds it and the others are told why not.
        WriteTransaction tx(m_db);
        m_db.lockTable(tables::FiscalYears);
        const QList<FiscalYearRow> rows = years();
        if (auto refusal = validate(input, rows))
            return refusal;
        // A new year is as closed as the year before it; the first one has nothing closed.
        const QDate closedTo = rows.isEmpty() ? input.start.addDays(-1) : rows.last().zamknietyDo;
        m_db.exec(
            QStringLiteral("INSERT INTO %1 (ID, ROK, DATA_POCZ, DATA_KONCA, ZAMKNIETYDO) "
                           "VALUES (:id, :rok, :start, :end, :closed)")
                .arg(tables::FiscalYears),
            {{QStringLiteral("id"), id},
             {QStringLiteral("rok"), *input.rok},
             {QStringLiteral("start"), input.start},
             {QStringLiteral("end"), input.end},
             {QStringLiteral("closed"), closedTo.isValid() ? QVariant(closedTo) : QVariant()}});
        // Leaving the block without commit, by a refusal or a throw, lets the transaction object
        // end the write without the row.
        tx.commit();
    } catch (const SqlFailure& e) {
        // The table's unique number is the last word where another program wrote unchecked.
        if (m_db.dialect().isDuplicateKey(e.sqlError()))
            return YearRefusal{kYearExists, false, YearField::Rok};
        throw DataError(QStringLiteral("Błąd podczas zapisu danych."));
    } catch (const VornError&) {
        throw DataError(QStringLiteral("Błąd podczas zapisu danych."));
    }
    return std::nullopt;
}

std::optional<FiscalYearService::DeletionRefusal> FiscalYearService::deletionRefusal(int rok) const
{
    const QList<FiscalYearRow> rows = years();
    // Only the last year may go, so that the remaining years still follow one another without a
    // gap.
    if (rows.isEmpty() || rows.last().rok != rok)
        return DeletionRefusal{QStringLiteral("Usunąć można jedynie ostatnią pozycję."), {}};
    const FiscalYearRow year = rows.last();
    // A year has closed months when its closed-to date falls on or after its start.
    if (year.zamknietyDo.isValid() && year.dataPocz <= year.zamknietyDo)
        return DeletionRefusal{QStringLiteral("Rok zawiera zamknięte miesiące."), {}};
    const QVariantMap bounds{{QStringLiteral("DataOd"), year.dataPocz},
                             {QStringLiteral("DataDo"), year.dataKonca}};
    QStringList lines;
    // First every asset with an event dated within the year, one line each; the acquisitions are
    // listed only when there is no such asset.
    for (const Row& r :
         m_db.rows(QStringLiteral("SELECT DISTINCT S.OKRESLENIE, S.ID, W.ID_SRODKA FROM %1 S, "
                                  "%2 W WHERE (S.ID=W.ID_SRODKA) AND (W.DATA1 >= :DataOd) AND "
                                  "(W.DATA1 <= :DataDo) ORDER BY S.OKRESLENIE")
                       .arg(tables::Assets, tables::Events),
                   bounds))
        lines << r.str(QStringLiteral("OKRESLENIE")) +
                     QStringLiteral("  -  środek posiada wydarzenia w wybranym roku");
    if (lines.isEmpty()) {
        for (const Row& r :
             m_db.rows(QStringLiteral("SELECT OKRESLENIE FROM %1 WHERE "
                                      "(DATA_NABYCIA >= :DataOd) AND (DATA_NABYCIA <= "
                                      ":DataDo) ORDER BY OKRESLENIE")
                           .arg(tables::Assets),
                       bounds))
            lines << r.str(QStringLiteral("OKRESLENIE")) +
                         QStringLiteral("  -  środek został nabyty w wybranym roku");
    }
    // Any line refuses the deletion; the lines go to an information window, not a plain message.
    if (!lines.isEmpty())
        return DeletionRefusal{
            QStringLiteral("Usunięcie wybranego roku obrachunkowego nie było możliwe."), lines};
    return std::nullopt;
}

void FiscalYearService::tell(const DeletionRefusal& refusal)
{
    // A refusal with no lines is a plain information message; one with lines opens the captioned
    // window listing them.
    if (refusal.lines.isEmpty()) {
        m_messages.information(refusal.text);
        return;
    }
    InfoWindowRequest request;
    request.caption = kDeleteCaption;
    request.text = refusal.text;
    request.info = refusal.lines;
    request.iconType = IconType::itInformation;
    m_messages.infoWindow(request);
}

bool FiscalYearService::DeleteYear(int rok, bool othersWorking)
{
    // The right check tells the user itself when the right is missing.
    if (!m_session.user.HasFirmRight(kRightDeleteYear, &m_messages))
        return false;
    if (othersWorking) {
        m_messages.information(QStringLiteral("Nie jesteś jedynym użytkownikiem roku."));
        return false;
    }
    if (const auto refusal = deletionRefusal(rok)) {
        tell(*refusal);
        return false;
    }
    // The question defaults to No, so only an explicit yes deletes.
    if (!m_messages.question(QStringLiteral("Czy chcesz usunąć rok \"%1\" ?").arg(rok),
                             DefaultAnswer::No))
        return false;
    std::optional<DeletionRefusal> refusal;
    try {
        // What was checked before the question holds still, checked inside the write that
        // deletes: a year added, closed or used meanwhile stays.
        WriteTransaction tx(m_db);
        m_db.lockTable(tables::FiscalYears);
        // The same checks are repeated under the table lock; a refusal found here leaves the
        // transaction uncommitted.
        refusal = deletionRefusal(rok);
        if (!refusal) {
            m_db.exec(QStringLiteral("DELETE FROM %1 WHERE ROK = :rok").arg(tables::FiscalYears),
                      {{QStringLiteral("rok"), rok}});
            tx.commit();
        }
    } catch (const VornError& e) {
        // A failure of the write is shown as an error window with the store's message as its
        // detail line, and nothing is deleted.
        InfoWindowRequest failure;
        failure.caption = kCaptionError;
        failure.text = kSaveConflictText;
        failure.info = QStringList{e.message()};
        failure.iconType = IconType::itError;
        m_messages.infoWindow(failure);
        return false;
    }
    if (refusal) {
        tell(*refusal);
        return false;
    }
    return true;
}

} // namespace vorn

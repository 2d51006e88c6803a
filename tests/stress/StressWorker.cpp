// One accountant working on a shared firm at random, as a workstation would:
//   stress_worker <firm folder> <user> <seed> <operations> <log file> <assets> [pause ms]
//                 [all|close|liquidate|liquidate+mwriteoff|liquidate+mwriteoff+undo]
// Each of `operations` steps picks an asset among 1 .. <assets> (and the assets it added) and
// an operation: a new asset or an edit on the card, a stale copy saved, acceptance (posted
// with its order every other time), plan determination and correction, the monthly
// write-off, a change of place, now and then a liquidation (its order every other time) or a
// sale, an order approved, reopened or deleted, the year's first open month closed (now and
// then its last closed one reopened), or an asset's newest event deleted (its operation undone,
// now and then the newest events of a few marked assets at once); with "close" every step closes a
// month, with "liquidate" every step liquidates one of the first assets in use, with
// "liquidate+mwriteoff" every step does one of the two at random, with "+undo" also deletes the
// newest event of an asset of one of the three newest events. It runs it through the services with
// short random pauses and appends one line to the log:
//   <operation> <outcome> <asset> <held from> <held to> <detail>
// outcome is OK, REFUSED (told and nothing written), CONFLICT (refused by the save: a row
// changed by another since it was read) or NONE (nothing to work on); the held times (steady clock,
// ns; 0 without a lock) bracket the time the operation surely held its asset's lock: from the
// moment its Begin returned to the moment before its run ended. Details are the identifier of an
// added asset, the name an edit saved, the document number of an acceptance and its order's, the
// write-off date and events, the disposal's date (and a liquidation's document number), the month
// closed or reopened ("closed 03-2010"). The line is written
// after the operation ends, so a process killed inside one leaves no line for it. It starts, as the
// program does, by clearing the user's own locks left by a run of his that died.
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/UserRights.h"
#include "operations/Acceptance.h"
#include "operations/AnnualPlans.h"
#include "operations/Disposal.h"
#include "operations/EventDeletion.h"
#include "operations/MonthClosing.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlaceChange.h"
#include "operations/PlanOperations.h"
#include "operations/Revaluation.h"
#include "operations/ValueChange.h"
#include "postings/OrderRegister.h"
#include "register/AssetCard.h"
#include "register/AssetCardInput.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/OperationLocks.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Schema.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

using namespace vorn;

namespace {

qint64 Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The order deletion asks first; the worker means it.
const QString kDeleteOrderQuestion = QStringLiteral("Czy chcesz usunąć dokument");

// The order dialog confirmed as proposed.
class ConfirmingFace : public OrderDialogFace
{
public:
    OrderDialogResult Show(OrderDraft& draft) override
    {
        return draft.Confirm(draft.proposal()) == OrderField::None ? OrderDialogResult::Made
                                                                   : OrderDialogResult::Cancelled;
    }
};

// Keeps what the services tell; questions get their default answer except those that would
// move dates or discard data, as a careful user answers them, and those of closing and
// reopening a month, which the user asked for.
class KeptMessages : public UserMessages
{
public:
    void error(const QString& text, const QString& code = {}) override
    {
        keep(ErrorText(text, code));
    }
    void warning(const QString& text) override { keep(text); }
    void information(const QString& text) override { keep(text); }
    bool question(const QString& text, DefaultAnswer answer, QuestionIcon) override
    {
        return answer == DefaultAnswer::Yes || text.startsWith(kDeleteOrderQuestion) ||
               text == kCloseMonthQuestion || text == kReopenQuestion;
    }
    void infoWindow(const InfoWindowRequest& request) override
    {
        keep(request.text + QLatin1Char(' ') + request.info.join(QLatin1Char('|')));
    }
    // The deletion of events asks with "Tak dla wszystkich" when events are marked: the worker
    // deletes all it marked.
    AnswerForAll questionForAll(const QString& caption, const QString& text,
                                bool forAllEnabled) override
    {
        if (caption == kDeletionConfirmCaption || caption == kBothPlansCaption)
            return forAllEnabled ? AnswerForAll::YesToAll : AnswerForAll::Yes;
        return UserMessages::questionForAll(caption, text, forAllEnabled);
    }
    using UserMessages::error;

    QString peek() const { return m_told; }
    QString take()
    {
        QString out = m_told;
        m_told.clear();
        return out;
    }

private:
    void keep(const QString& text)
    {
        if (!m_told.isEmpty())
            m_told += QLatin1Char('|');
        m_told += PlainLineBreaks(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    QString m_told;
};

// The save's refusals of rows changed by another since they were read.
const QString kChangedByAnother =
    QStringLiteral("został zmieniony lub usunięty przez innego użytkownika.");
const QString kOtherChangedData = QStringLiteral("Inny użytkownik zmienił dane.");
// A step that found nothing to work on (no order yet, the asset accepted meanwhile).
const QString kNothingToDo = QStringLiteral("NONE");

struct Step
{
    QList<qint64> held; // the marked assets that passed their checks (and were locked)
    QString outcome = QStringLiteral("REFUSED");
    qint64 from = 0;
    qint64 to = 0;
    QString detail;
};

// What the list of a write-off tells when nothing of it could be written: each row's reason
// stands in its information columns.
QString ListInformation(const QList<WriteOffRow>& rows)
{
    QStringList told;
    for (const WriteOffRow& r : rows)
        for (const QString& info : {r.bookInfo, r.taxInfo})
            if (!info.isEmpty() && !told.contains(info))
                told << info;
    return told.join(QStringLiteral("; "));
}

class Worker
{
public:
    Worker(Workplace& place, KeptMessages& told, quint32 seed, qint64 assets, int pauseMs,
           const QStringList& only)
        : m_place(place), m_told(told), m_random(seed), m_assets(assets), m_pauseMs(pauseMs),
          m_only(only)
    {
    }

    QString RunOne(int n)
    {
        qint64 asset =
            m_only.contains(QLatin1String("LIQUIDATE")) ? oneOfTheFirstInUse() : pickAsset();
        const QString op = choose(asset);
        if (op == QLatin1String("UNDO") && !m_only.isEmpty())
            asset = oneOfTheLastWorkedOn(asset);
        Step step;
        try {
            if (op == QLatin1String("ADD"))
                step = add(asset, n);
            else if (op == QLatin1String("EDIT"))
                step = edit(asset, n);
            else if (op == QLatin1String("ACCEPT"))
                step = accept(asset);
            else if (op == QLatin1String("PLAN"))
                step = plan(asset);
            else if (op == QLatin1String("STALE"))
                step = stale(asset, n);
            else if (op == QLatin1String("ORDER"))
                step = order();
            else if (op == QLatin1String("CORRECT"))
                step = correct(asset);
            else if (op == QLatin1String("CHANGE"))
                step = changeValue(asset);
            else if (op == QLatin1String("REVALUE"))
                step = revalue(asset);
            else if (op == QLatin1String("MOVE"))
                step = move(asset);
            else if (op == QLatin1String("LIQUIDATE") || op == QLatin1String("SELL"))
                step = dispose(asset, op == QLatin1String("LIQUIDATE"));
            else if (op == QLatin1String("MACCEPT"))
                step = acceptMarked(marked(asset));
            else if (op == QLatin1String("MPLAN"))
                step = planMarked(marked(asset));
            else if (op == QLatin1String("MWRITEOFF"))
                step = writeOffMarked(marked(asset));
            else if (op == QLatin1String("UNDO"))
                step = undo(asset);
            else if (op == QLatin1String("CLOSE") || op == QLatin1String("REOPEN"))
                step = closeMonth(op == QLatin1String("REOPEN"));
            else
                step = writeOff(asset);
        } catch (const ConflictError& e) {
            step.outcome = QStringLiteral("CONFLICT");
            step.detail = e.message();
        } catch (const VornError& e) {
            step.outcome = QStringLiteral("REFUSED");
            step.detail = e.message();
        }
        const QString told = m_told.take();
        if (step.outcome == QLatin1String("REFUSED") &&
            (told.contains(kChangedByAnother) || told.contains(kOtherChangedData)))
            step.outcome = QStringLiteral("CONFLICT");
        if (step.outcome != QLatin1String("OK") && step.detail.isEmpty())
            step.detail = told.simplified();
        QStringList assets;
        for (qint64 id : std::as_const(step.held))
            assets << QString::number(id);
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(op, step.outcome)
            .arg(assets.isEmpty() ? QString::number(asset) : assets.join(QLatin1Char(',')))
            .arg(step.from)
            .arg(step.to)
            .arg(step.detail);
    }

    void noteAdded(qint64 id) { m_added << id; }

private:
    // Mostly the asset's next step (accept it, determine its plans, write it off), sometimes an
    // edit or a new asset, now and then a step out of turn that the services must refuse.
    QString choose(qint64 asset)
    {
        const QList<Row> state = m_place.firm.rows(
            QStringLiteral("SELECT KOD, (SELECT COUNT(*) FROM F00006ST p WHERE p.ID_SRODKA = a.ID "
                           "AND p.ROK = 2010) AS PLANS FROM F00004ST a WHERE a.ID = :id"),
            {{QStringLiteral("id"), asset}});
        const bool accepted =
            !state.isEmpty() && state.first().str(QStringLiteral("KOD")) == QLatin1String("P");
        const quint32 r = m_random.bounded(100u);
        if (!m_only.isEmpty())
            return m_only[qsizetype(m_random.bounded(quint32(m_only.size())))];
        if (r < 10)
            return QStringLiteral("ADD");
        // Now and then an operation is undone, so that the firm still moves forward.
        if (r >= 97)
            return QStringLiteral("UNDO");
        // The card edits the registration of assets not yet accepted.
        if (r < 25 && !accepted)
            return QStringLiteral("EDIT");
        if (r < 32 && !accepted)
            return QStringLiteral("STALE");
        if (r < 37)
            return r % 2 ? QStringLiteral("PLAN") : QStringLiteral("ACCEPT");
        if (r < 45)
            return QStringLiteral("CORRECT");
        if (r < 52)
            return QStringLiteral("ORDER");
        if (r < 56)
            return r < 54 ? QStringLiteral("REOPEN") : QStringLiteral("CLOSE");
        if (r < 59 && accepted)
            return r < 58 ? QStringLiteral("CHANGE") : QStringLiteral("REVALUE");
        if (r < 61 && accepted)
            return QStringLiteral("MOVE");
        // A few accepted assets leave the register, so that most stay for the other steps.
        if (r < 64 && accepted)
            return r < 63 ? QStringLiteral("LIQUIDATE") : QStringLiteral("SELL");
        // Every fourth next step is done over marked assets, the asset and a few others.
        const QString prefix = r % 4 == 0 ? QStringLiteral("M") : QString();
        if (!accepted)
            return prefix + QStringLiteral("ACCEPT");
        if (state.first().integer(QStringLiteral("PLANS")) == 0)
            return prefix + QStringLiteral("PLAN");
        return prefix + QStringLiteral("WRITEOFF");
    }

    // The asset and one to three others, as the browser's marks give them: in ID order.
    QList<qint64> marked(qint64 asset)
    {
        QList<qint64> ids{asset};
        for (quint32 n = m_random.bounded(1u, 4u); n > 0; --n)
            if (const qint64 other = pickAsset(); !ids.contains(other))
                ids << other;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // One of the three accepted assets of the lowest IDs: workstations liquidating at once
    // often reach for the same asset.
    qint64 oneOfTheFirstInUse()
    {
        const QList<Row> first = m_place.firm.rows(
            QStringLiteral("SELECT ID FROM F00004ST WHERE KOD = :kod ORDER BY ID"),
            {{QStringLiteral("kod"), QStringLiteral("P")}});
        if (first.isEmpty())
            return pickAsset();
        const quint32 n = quint32(std::min<qsizetype>(first.size(), 3));
        return first[qsizetype(m_random.bounded(n))].integer(QStringLiteral("ID"));
    }

    // The asset of one of the three newest events: the work just done is what gets undone,
    // often while others go on with the same asset. `otherwise` when there is no event.
    qint64 oneOfTheLastWorkedOn(qint64 otherwise)
    {
        const QList<Row> last = m_place.firm.rows(
            QStringLiteral("SELECT ID_SRODKA FROM F00007ST ORDER BY ID DESC"), {});
        if (last.isEmpty())
            return otherwise;
        const quint32 n = quint32(std::min<qsizetype>(last.size(), 3));
        return last[qsizetype(m_random.bounded(n))].integer(QStringLiteral("ID_SRODKA"));
    }

    // The asset's newest event (0 when it has none), as the events browser shows it last.
    qint64 newestEvent(qint64 asset)
    {
        const QList<Row> last = m_place.firm.rows(
            QStringLiteral("SELECT ID FROM F00007ST WHERE ID_SRODKA = :a ORDER BY DATA1 DESC, "
                           "ID DESC"),
            {{QStringLiteral("a"), asset}});
        return last.isEmpty() ? 0 : last.first().integer(QStringLiteral("ID"));
    }

    // The asset's newest event deleted, its operation undone; every fourth time the newest
    // events of it and a few others marked and deleted together ("Tak dla wszystkich").
    Step undo(qint64 asset)
    {
        Step step;
        const bool marks = m_random.bounded(4u) == 0;
        QList<qint64> events;
        for (qint64 id : marks ? marked(asset) : QList<qint64>{asset})
            if (const qint64 e = newestEvent(id); e != 0)
                events << e;
        if (events.isEmpty()) {
            step.outcome = kNothingToDo;
            return step;
        }
        noteNumbers(events);
        EventDeletion deletion(m_place);
        pause();
        QList<qint64> deleted;
        if (marks)
            deleted = deletion.DeleteMarked(events);
        else if (deletion.DeleteCurrent(events.first()))
            deleted = events;
        if (!deleted.isEmpty()) {
            step.outcome = QStringLiteral("OK");
            QStringList ids;
            for (qint64 id : std::as_const(deleted))
                ids << QString::number(id);
            step.detail = (marks ? QStringLiteral("marked ") : QStringLiteral("event ")) +
                          ids.join(QLatin1Char(',')) + freedNumbers(deleted);
        }
        return step;
    }

    // The document numbers of the acceptances and liquidations among the events to be deleted.
    void noteNumbers(const QList<qint64>& events)
    {
        m_numbers.clear();
        for (qint64 e : events)
            for (const Row& r : m_place.firm.rows(
                     QStringLiteral("SELECT e.TYP, e.DOKUMENT, d.NUMERDOK FROM F00007ST e JOIN "
                                    "F00004ST a ON a.ID = e.ID_SRODKA LEFT JOIN F00010ST d ON "
                                    "d.ID = a.ID_PRZYJ WHERE e.ID = :e AND e.TYP IN (1, 8)"),
                     {{QStringLiteral("e"), e}}))
                m_numbers.insert(
                    e, r.integer(QStringLiteral("TYP")) == 8
                           ? QStringLiteral("liquidation ") + r.str(QStringLiteral("DOKUMENT"))
                           : QStringLiteral("acceptance ") + r.str(QStringLiteral("NUMERDOK")));
    }

    // " liquidation <number>" or " acceptance <number>" for each of them deleted: its document
    // number comes free again.
    QString freedNumbers(const QList<qint64>& deleted) const
    {
        QString out;
        for (const auto& [event, number] : m_numbers.asKeyValueRange())
            if (deleted.contains(event) && !number.endsWith(QLatin1Char(' ')))
                out += QLatin1Char(' ') + number;
        return out;
    }

    qint64 pickAsset()
    {
        const qint64 pool = m_assets + m_added.size();
        const qint64 i = qint64(m_random.bounded(quint32(pool)));
        return i < m_assets ? i + 1 : m_added[i - m_assets];
    }
    void pause()
    {
        if (m_pauseMs > 0)
            QThread::msleep(m_random.bounded(quint32(m_pauseMs) + 1));
    }

    // A new asset copied from another, as the browser's "Dopisz" copies the current one.
    Step add(qint64 from, int n)
    {
        Step step;
        CardOpening opening;
        const QList<Row> rows =
            m_place.firm.rows(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :id"),
                              {{QStringLiteral("id"), from}});
        if (rows.isEmpty())
            return step;
        opening.copyFrom = rows.first();
        opening.today = QDate(2010, 3, 1);
        auto card = AssetCard::Open(m_place, opening);
        if (!card)
            return step;
        // Bought for 1200.00 like the firm's first assets, depreciated at the same rates.
        Row given;
        given.set(QStringLiteral("OKRESLENIE"),
                  QStringLiteral("%1 nowy %2").arg(m_place.user.identifier).arg(n));
        given.set(QStringLiteral("NUMER_EWID"),
                  QStringLiteral("%1/%2").arg(m_place.user.identifier).arg(n));
        given.set(QStringLiteral("NR_ANALIT"), QString::number(n));
        given.set(QStringLiteral("WARTOSC_POCZ"), 1200.0);
        given.set(QStringLiteral("WART_ZAKT"), 1200.0);
        given.set(QStringLiteral("STAWKA"), 10.0);
        given.set(QStringLiteral("POD_WARTOSC_POCZ"), 1200.0);
        given.set(QStringLiteral("POD_WARTOSC_ZAKT"), 1200.0);
        given.set(QStringLiteral("POD_STAWKA"), 20.0);
        if (const auto refusal = ApplyCardColumns(*card, given)) {
            step.detail = refusal->message;
            return step;
        }
        pause();
        const CardSaveResult saved = card->save();
        if (saved.refusal)
            step.detail = saved.refusal->message;
        if (!saved.saved)
            return step;
        step.outcome = QStringLiteral("OK");
        step.detail = QString::number(card->id());
        noteAdded(card->id());
        return step;
    }

    Step edit(qint64 asset, int n)
    {
        Step step;
        CardOpening opening;
        opening.mode = CardMode::Edit;
        opening.assetId = asset;
        opening.today = QDate(2010, 3, 1);
        {
            auto card = AssetCard::Open(m_place, opening);
            if (!card || card->readOnly())
                return step;
            step.from = Now();
            const QString name = QStringLiteral("%1 zmiana %2").arg(m_place.user.identifier).arg(n);
            card->set(QStringLiteral("OKRESLENIE"), name);
            pause();
            // The call below lets the locks go: the span ends before it.
            step.to = Now();
            const CardSaveResult saved = card->save();
            if (saved.refusal)
                step.detail = saved.refusal->message;
            if (saved.saved) {
                step.outcome = QStringLiteral("OK");
                step.detail = name;
            }
            if (!step.to)
                step.to = Now();
        }
        return step;
    }

    // A copy of an entered asset read without its lock (a view left open), renamed and saved
    // a moment later: when anyone changed the asset meanwhile, the save must refuse it.
    Step stale(qint64 asset, int n)
    {
        Step step;
        RowSet assets(tables::Assets);
        assets.load(m_place.firm, QStringLiteral("ID = :id AND (KOD IS NULL OR KOD <> 'P')"),
                    {{QStringLiteral("id"), asset}});
        if (assets.size() != 1) {
            step.outcome = kNothingToDo;
            return step;
        }
        const QString name = QStringLiteral("%1 kopia %2").arg(m_place.user.identifier).arg(n);
        assets.setValue(0, QStringLiteral("OKRESLENIE"), name);
        QThread::msleep(30); // the view stays open a while
        pause();
        if (SaveOperation(m_place.firm, {&assets}, true, false, m_place.messages)) {
            step.outcome = QStringLiteral("OK");
            step.detail = name;
        } else if (m_told.peek().contains(kChangedByAnother)) {
            step.outcome = QStringLiteral("CONFLICT");
        }
        step.to = Now();
        return step;
    }

    // An accounting order of the firm approved, its approval cancelled, or deleted.
    Step order()
    {
        Step step;
        const QList<Row> orders =
            m_place.firm.rows(QStringLiteral("SELECT ID FROM F00008ST ORDER BY ID"));
        if (orders.isEmpty()) {
            step.outcome = kNothingToDo;
            return step;
        }
        const qint64 id = orders[qsizetype(m_random.bounded(quint32(orders.size())))].integer(
            QStringLiteral("ID"));
        OrderActions actions(m_place);
        const quint32 what = m_random.bounded(3u);
        pause();
        const bool done = what == 0   ? actions.Approve(id)
                          : what == 1 ? actions.CancelApproval(id)
                                      : actions.Delete(id);
        if (done) {
            step.outcome = QStringLiteral("OK");
            step.detail = QStringLiteral("%1 %2")
                              .arg(what == 0   ? QStringLiteral("approved")
                                   : what == 1 ? QStringLiteral("reopened")
                                               : QStringLiteral("deleted"))
                              .arg(id);
        }
        return step;
    }

    Step accept(qint64 asset)
    {
        Step step;
        SingleAcceptance acceptance(m_place);
        if (!acceptance.Begin(asset))
            return step;
        // Every other acceptance is posted with its accounting order, saved with it.
        if (m_random.bounded(2u) == 0)
            acceptance.run().SetOrderAnswers(OrderAnswers{{true, false}, &m_face});
        step.from = Now();
        pause();
        // The call below lets the locks go: the span ends before it.
        step.to = Now();
        const SingleAcceptance::Outcome out = acceptance.Accept({acceptance.proposedDate()});
        if (out.accepted) {
            step.outcome = QStringLiteral("OK");
            step.detail = out.documentNumber.isEmpty() ? QStringLiteral("-") : out.documentNumber;
            if (out.order)
                step.detail += QLatin1Char(' ') + out.order->number;
        }
        if (!step.to)
            step.to = Now();
        return step;
    }

    Step plan(qint64 asset)
    {
        Step step;
        PlanDetermination determination(m_place);
        if (determination.Begin(asset, {}).isEmpty())
            return step;
        step.from = Now();
        OperationDateQuestion& date = determination.dateQuestion();
        if (date.Confirm(date.proposed())) {
            AnnualPlans& plans = determination.Prepare();
            pause();
            // The call below lets the locks go: the span ends before it.
            step.to = Now();
            const PlanSaveOutcome out = plans.SaveAll();
            if (!out.saved.isEmpty()) {
                step.outcome = QStringLiteral("OK");
                step.detail = QString::number(out.saved.size());
            }
        }
        if (!step.to)
            step.to = Now();
        return step;
    }

    // The book plan's last period typed again as it stands, and the plan saved: the correction
    // rewrites the plan rows while others write off other assets' months.
    Step correct(qint64 asset)
    {
        Step step;
        PlanCorrection correction(m_place);
        if (correction.Begin(asset, {}).isEmpty())
            return step;
        step.from = Now();
        OperationDateQuestion& date = correction.dateQuestion();
        if (date.Confirm(date.proposed())) {
            AnnualPlans& plans = correction.Prepare();
            const int row = plans.sheet(Kind::Book).indexOf(asset);
            const int last = plans.sheet(Kind::Book).monthCount();
            pause();
            // The call below lets the locks go: the span ends before it.
            step.to = Now();
            if (row >= 0 &&
                plans.EnterAmount(Kind::Book, row, last,
                                  FormatAmount(plans.sheet(Kind::Book).at(row).amount(last)))) {
                const PlanSaveOutcome out =
                    plans.Save(PlanSelection{Kind::Book, asset, std::nullopt});
                if (!out.saved.isEmpty())
                    step.outcome = QStringLiteral("OK");
            }
        }
        if (!step.to)
            step.to = Now();
        return step;
    }

    // 1 200,00 more on both sides from the month after the asset's last event: its plans of the
    // year are re-spread (or determined) while others write off, correct and close months.
    Step changeValue(qint64 asset)
    {
        Step step;
        const QDate date = monthAfterLastEvent(asset);
        ValueChange change(m_place);
        if (!change.Begin(asset))
            return step;
        step.from = Now();
        ValueChangeInput in;
        in.date = date;
        in.book = change.form().book.initial;
        in.tax = change.form().tax.initial;
        in.book.amount = 1200.0;
        if (change.form().tax.enabled)
            in.tax.amount = 1200.0;
        pause();
        if (change.Confirm(in).saved)
            step.outcome = QStringLiteral("OK");
        // The lock goes with `change`, after the span ends.
        step.to = Now();
        return step;
    }

    // The book and tax values and accumulated depreciation times 1,25 from the month after the
    // asset's last event, the plans re-spread from it.
    Step revalue(qint64 asset)
    {
        Step step;
        const QDate date = monthAfterLastEvent(asset);
        Revaluation revaluation(m_place);
        if (revaluation.Begin(asset, {}).isEmpty())
            return step;
        step.from = Now();
        RevaluationInput in;
        in.date = date;
        in.revaluationDate = date;
        in.coefficient = 1.25;
        in.tax = revaluation.form().taxEnabled;
        pause();
        if (revaluation.Confirm(in).saved)
            step.outcome = QStringLiteral("OK");
        step.to = Now();
        return step;
    }

    // The asset, or it and a few others marked, moved to the other of the firm's two places,
    // dated the month after the asset's last event; the hand-over protocol asked for every
    // other time. Marked assets already there are refused and the others go on.
    Step move(qint64 asset)
    {
        Step step;
        const QList<qint64> ids = m_random.bounded(2u) == 0 ? marked(asset) : QList<qint64>{};
        const QList<Row> at =
            m_place.firm.rows(QStringLiteral("SELECT IDUZYT FROM F00004ST WHERE ID = :id"),
                              {{QStringLiteral("id"), asset}});
        if (at.isEmpty())
            return step;
        const qint64 target = at.first().integer(QStringLiteral("IDUZYT")) == 1 ? 2 : 1;
        const QDate date = monthAfterLastEvent(asset);
        PlaceChange change(m_place);
        step.held = change.Begin(asset, ids);
        if (step.held.isEmpty())
            return step;
        step.from = Now();
        if (change.dateQuestion().Confirm(date, m_random.bounded(2u) == 0)) {
            pause();
            const PlaceChangeOutcome out = change.ChoosePlace(target);
            if (out.saved) {
                step.outcome = QStringLiteral("OK");
                QStringList moved;
                for (qint64 id : out.moved)
                    moved << QString::number(id);
                step.detail = QStringLiteral("place %1 moved %2 on %3")
                                  .arg(target)
                                  .arg(moved.join(QLatin1Char(',')), FormatDate(date));
            }
        }
        if (step.outcome != QLatin1String("OK") && m_told.peek().isEmpty())
            step.detail =
                QStringLiteral("not moved on %1: a question answered No").arg(FormatDate(date));
        step.to = Now();
        return step;
    }

    // The asset liquidated or sold at the end of its last event's month (or on the year's first
    // open day when later), a liquidation offering its order every other time.
    Step dispose(qint64 asset, bool liquidate)
    {
        const QDate closedTo = StoredClosedTo(m_place.firm, m_place.year.Year);
        const QDate date = std::max(monthAfterLastEvent(asset).addDays(-1), closedTo.addDays(1));
        Liquidation liquidation(m_place);
        AssetSale sale(m_place);
        Step step;
        if (liquidate ? !liquidation.Begin(asset) : !sale.Begin(asset))
            return step;
        if (m_random.bounded(2u) == 0)
            liquidation.run().SetOrderAnswers(OrderAnswers{{true, false}, &m_face});
        step.from = Now();
        pause();
        // The call below lets the lock go: the span ends before it.
        step.to = Now();
        const DisposalOutcome out =
            liquidate ? liquidation.Confirm({date, 0}) : sale.Confirm({date, QString()});
        if (out.saved) {
            step.outcome = QStringLiteral("OK");
            step.detail = FormatDate(date) + QLatin1Char(' ') + out.documentNumber;
        }
        return step;
    }

    QDate monthAfterLastEvent(qint64 asset)
    {
        const QList<Row> last = m_place.firm.rows(
            QStringLiteral("SELECT DATA1 FROM F00007ST WHERE ID_SRODKA = :a ORDER BY DATA1 DESC"),
            {{QStringLiteral("a"), asset}});
        const QDate lastDate =
            last.isEmpty() ? QDate() : last.first().date(QStringLiteral("DATA1"));
        return lastDate.isValid() ? QDate(lastDate.year(), lastDate.month(), 1).addMonths(1)
                                  : m_place.year.StartDate;
    }

    Step acceptMarked(const QList<qint64>& ids)
    {
        Step step;
        MarkedAcceptance acceptance(m_place);
        step.held = acceptance.Begin(ids);
        if (step.held.isEmpty())
            return step;
        step.from = Now();
        if (m_random.bounded(2u) == 0)
            acceptance.run().SetOrderAnswers(OrderAnswers{{true, false}, &m_face});
        OperationDateQuestion& date = acceptance.dateQuestion();
        pause();
        // The call below lets the locks go: the span ends before it.
        step.to = Now();
        if (date.Confirm(date.proposed()) && acceptance.Accept()) {
            step.outcome = QStringLiteral("OK");
            QStringList numbers;
            for (const AcceptanceRow& row : acceptance.rows())
                if (row.withDocument)
                    numbers << row.documentNumber;
            step.detail = numbers.isEmpty() ? QStringLiteral("-") : numbers.join(QLatin1Char(','));
            if (acceptance.order())
                step.detail += QLatin1Char(' ') + acceptance.order()->number;
        }
        if (!step.to)
            step.to = Now();
        return step;
    }

    Step planMarked(const QList<qint64>& ids)
    {
        Step step;
        PlanDetermination determination(m_place);
        step.held = determination.Begin(0, ids);
        if (step.held.isEmpty())
            return step;
        step.from = Now();
        OperationDateQuestion& date = determination.dateQuestion();
        if (date.Confirm(date.proposed())) {
            AnnualPlans& plans = determination.Prepare();
            pause();
            // The call below lets the locks go: the span ends before it.
            step.to = Now();
            const PlanSaveOutcome out = plans.SaveAll();
            if (!out.saved.isEmpty()) {
                step.outcome = QStringLiteral("OK");
                step.detail = QString::number(out.saved.size());
            }
        }
        if (!step.to)
            step.to = Now();
        return step;
    }

    Step writeOffMarked(const QList<qint64>& ids)
    {
        Step step;
        MonthlyWriteOff writeOff(m_place);
        step.held = writeOff.Begin(0, ids);
        if (step.held.isEmpty())
            return step;
        step.from = Now();
        const QDate date = writeOff.proposedDate();
        if (date.isValid() && writeOff.ConfirmDate(date)) {
            pause();
            // The call below lets the locks go: the span ends before it.
            step.to = Now();
            const WriteOffOutcome out = writeOff.WriteAll();
            if (out.saved) {
                step.outcome = QStringLiteral("OK");
                step.detail = QStringLiteral("%1 %2").arg(FormatDate(date)).arg(out.events);
            } else {
                step.detail = ListInformation(writeOff.rows());
            }
        }
        if (!step.to)
            step.to = Now();
        return step;
    }

    Step writeOff(qint64 asset)
    {
        Step step;
        MonthlyWriteOff writeOff(m_place);
        if (writeOff.Begin(asset, {}).isEmpty())
            return step;
        step.from = Now();
        const QDate date = writeOff.proposedDate();
        if (date.isValid() && writeOff.ConfirmDate(date)) {
            pause();
            // The call below lets the locks go: the span ends before it.
            step.to = Now();
            const WriteOffOutcome out = writeOff.WriteAll();
            if (out.saved) {
                step.outcome = QStringLiteral("OK");
                step.detail = QStringLiteral("%1 %2").arg(FormatDate(date)).arg(out.events);
            } else {
                step.detail = ListInformation(writeOff.rows());
            }
        }
        if (!step.to)
            step.to = Now();
        return step;
    }

    // The year's first open month closed, or its last closed one reopened. The closing holds
    // no asset's lock.
    Step closeMonth(bool reopen)
    {
        Step step;
        MonthClosing closing(m_place);
        if (!closing.Begin())
            return step;
        const int index = reopen ? closing.lastClosed() : closing.firstOpen();
        if (index < 0) {
            step.outcome = kNothingToDo;
            return step;
        }
        const QDate month = closing.months().at(index).firstDay();
        pause();
        if (reopen ? closing.ReopenLast() : closing.Close(index)) {
            step.outcome = QStringLiteral("OK");
            step.detail = QStringLiteral("%1 %2").arg(reopen ? QStringLiteral("reopened")
                                                             : QStringLiteral("closed"),
                                                      month.toString(QStringLiteral("MM-yyyy")));
        }
        return step;
    }

    Workplace& m_place;
    KeptMessages& m_told;
    ConfirmingFace m_face;
    QRandomGenerator m_random;
    qint64 m_assets;
    QList<qint64> m_added;
    int m_pauseMs;
    QStringList m_only;              // the operations of every step; empty: any
    QMap<qint64, QString> m_numbers; // the undo's acceptances and liquidations, their numbers
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7)
        return 2;
    OpenOptions options;
    options.synchronousWrites = false;
    QFile log(args[5]);
    if (!log.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text))
        return 2;
    // A workstation started again goes on numbering its names where its log ends.
    log.seek(0);
    const int before = int(log.readAll().count('\n'));
    try {
        auto firm = OpenScope(Scope::Firm, args[1], options);
        FiscalYearContext year;
        for (const FiscalYearRow& y : FirmFiscalYears(*firm).fiscalYears())
            if (y.rok == 2010)
                year = FiscalYearContext::fromRow(y);
        AllRights rights;
        KeptMessages told;
        QDate last;
        Workplace place{*firm, nullptr, year, {args[2], args[2]}, rights, told, &last};
        // As the program does when it starts: the user's locks left by a run that died go.
        OperationLocks(*firm, place.user).ReleaseLocks(-1, QLatin1Char('W'));
        Worker worker(place, told, args[3].toUInt(), args[6].toLongLong(),
                      args.size() > 7 ? args[7].toInt() : 0,
                      args.value(8) == QLatin1String("all")
                          ? QStringList()
                          : args.value(8).toUpper().split(QLatin1Char('+'), Qt::SkipEmptyParts));
        for (int n = before + 1; n <= before + args[4].toInt(); ++n) {
            const QString line = worker.RunOne(n) + QLatin1Char('\n');
            log.write(line.toUtf8());
            log.flush();
        }
    } catch (const VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

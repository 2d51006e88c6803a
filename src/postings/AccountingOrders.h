#pragma once

#include "common/Row.h"
#include "postings/OrderOffer.h"
#include "postings/PostingSchemes.h"
#include "store/RowSet.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace vorn {

class ProgressSink;
struct Workplace;

// Rights of accounting orders: to issue one, to delete one, to approve one (and to cancel
// an approval).
constexpr int kRightIssueOrder = 61;
constexpr int kRightDeleteOrder = 62;
constexpr int kRightApproveOrder = 63;

inline const QString kOrderQuestion = QStringLiteral("Czy chcesz wystawić polecenie księgowania ?");
inline const QString kNoOrderLines = QStringLiteral("Brak pozycji w poleceniu księgowania.");
inline const QString kBadOrderScheme = QStringLiteral("Błędny wzorzec.");
inline const QString kSchemeCheckFailed =
    QStringLiteral("Błąd podczas sprawdzania poprawności wzorca księgowania.");
inline const QString kSchemeCheckCaption = QStringLiteral("Trwa sprawdzanie poprawności wzorca");

// The field of the order dialog a refusal puts the user back into.
enum class OrderField
{
    None,
    Number,
    IssueDate,
    PostingDate,
    Scheme
};

// What the order dialog gives: the number as typed (manual numbering only), the two dates,
// the scheme and whether the order is to be printed after the save.
struct OrderInput
{
    QString number;
    QDate issueDate;
    QDate postingDate;
    std::optional<qint64> scheme;
    bool print = true;
};

// The events an order is made from. An operation hands its own event row set (the new
// events it is about to save) and its edited assets; the events browser hands the stored
// events it read. Only events of the template codes that await an order are posted, and an
// acceptance without a document (the opening balance) never is.
struct OrderSource
{
    RowSet* events = nullptr;
    // The assets as the operation leaves them, whole or only the columns it reads: the values
    // it holds of the columns the masks read stand over the stored ones.
    const RowSet* assets = nullptr;
    QList<int> templateCodes;
    QDate eventDate;        // the operation date; the issue date may not precede it
    QSet<qint64> only = {}; // when not empty, only these events of `events` are posted
};

// An order as saved, for the printout.
struct IssuedOrder
{
    qint64 id = 0;
    QString number; // NUMERDOK
    bool print = true;
};

// The rows of an order source that the order posts.
QList<int> PostableEvents(const OrderSource& source);

// The order dialog "POLECENIE KSIĘGOWANIA" as a service: what it shows (the schemes, the
// proposed dates, the number), and its "&Zatwierdź", which checks the input in the dialog's
// order and builds the header and the lines. Nothing is stored here: the header, the lines
// and the events' order fields wait in row sets for the operation's one save, where the
// number is fixed. The order's ID is drawn when the draft is made, as the dialog opens.
class OrderDraft
{
public:
    OrderDraft(Workplace& place, OrderSource source, ProgressSink* progress = nullptr);
    ~OrderDraft();

    Workplace& place() { return m_place; }
    qint64 id() const { return m_id; }
    const QDate& eventDate() const { return m_source.eventDate; }
    // The schemes in name order; the first is proposed.
    const QList<PostingScheme>& schemes() const { return m_schemes; }
    // The number field is the computed number, not typed.
    bool automaticNumbering() const;
    // Issue and posting date on the event date, the first scheme, the number "0", printing.
    OrderInput proposal() const;

    // The number beside the field for the typed text and the issue date: with automatic
    // numbering the next number of its period, with manual the typed one (a text that is not
    // a number counts as 0). Empty when the "PK" numbering is missing.
    struct ShownNumber
    {
        QString text;
        qint64 number = 0;
    };
    ShownNumber shownNumber(const QString& typed, const QDate& issueDate) const;

    // The checks of "&Zatwierdź" in the dialog's order (number, issue date, posting date,
    // scheme, uniqueness of a typed number), then the header and the lines. A refusal is told
    // and gives the field to go back to; None when the order was made.
    OrderField Confirm(const OrderInput& input);
    bool made() const { return m_made; }
    bool printRequested() const { return m_print; }
    // "&Anuluj": the header and lines go, and the events await an order again.
    void Discard();

    // The row sets the operation's save writes besides its own (header, then lines).
    RowSet& headers() { return m_headers; }
    RowSet& lines() { return m_lines; }
    // After the save: the number the order kept.
    std::optional<IssuedOrder> issued() const;

private:
    OrderField refuse(const QString& text, OrderField field);
    OrderField checkDates(const OrderInput& input);
    bool checkScheme(qint64 scheme, QList<TemplateLine>& lines, QList<Row>& events);
    QHash<qint64, Row> assetsOf(const QList<Row>& events);
    void markEvents(const QSet<qint64>& posted, const OrderInput& input);

    Workplace& m_place;
    OrderSource m_source;
    ProgressSink* m_progress;
    qint64 m_id = 0;
    QList<PostingScheme> m_schemes;
    bool m_automatic = false;
    bool m_made = false;
    bool m_print = true;
    RowSet m_headers;
    RowSet m_lines;
    // Events whose order fields were set, with the values they had.
    QList<std::pair<int, Row>> m_touched;
};

// The offer of an accounting order after an operation: asks (with "ask" and not "always"),
// lets the face show the dialog, and keeps the order for the operation's save. Right 61 is
// needed (told when missing); without either flag, or without events to post, nothing is
// offered. An operation makes one offer before its save:
//
//     AccountingOrderOffer order(place);
//     const int acceptance = *TemplateCodeOf(EventType::Acceptance);
//     if (order.Offer(answers, acceptance, "Dokonano przyjęcia.", {&events, &assets, {}, date}) ==
//         AccountingOrderOffer::Outcome::Abandoned)
//         return;                                              // nothing saved
//     SaveOperation(firm, QList<RowSet*>{&assets, &events} + order.sets(), true, false, m);
//     order.issued();                                          // the number, for the printout
class AccountingOrderOffer
{
public:
    explicit AccountingOrderOffer(Workplace& place);
    ~AccountingOrderOffer();

    enum class Outcome
    {
        NoOrder,
        Made,
        Abandoned
    };
    // The template code of the operation (1 acceptance, 5 write-off, ...) and its message
    // ("Dokonano przyjęcia."); the source's own template codes are replaced by it.
    Outcome Offer(const OrderAnswers& answers, int templateCode, const QString& message,
                  OrderSource source);

    // Header and lines of the order made, empty without one.
    QList<RowSet*> sets();
    std::optional<IssuedOrder> issued() const;

private:
    Workplace& m_place;
    std::unique_ptr<OrderDraft> m_draft;
};

} // namespace vorn

#pragma once

#include "app/cmdline/Program.h"
#include "postings/OrderOffer.h"

#include <QDate>
#include <optional>

namespace vorn {
class Database;
}

namespace vorn::cli {

// The order dialog of an operation run from the command line. --order-scheme NAME answers
// the offer Yes and makes the order with that scheme (--order-date, --posting-date and, with
// manual numbering, --order-number as the dialog would take them); its refusal gives the
// whole operation up. Without it the offer is answered No; when the firm makes an order
// after every operation, the first scheme is tried and a refusal leaves the operation
// without an order.
class CliOrderFace : public OrderDialogFace
{
public:
    // Reads the options; a malformed date or number is a usage error, and so are the dates
    // without a scheme after an operation (where no scheme means no order).
    explicit CliOrderFace(const cmdline::Invocation& inv, bool datesNeedScheme = true);
    // The named scheme must exist (refused before anything is done otherwise).
    void Resolve(Database& firm);
    // The firm's flags with this face.
    OrderAnswers Answers(Database& firm);
    bool named() const { return m_scheme.has_value(); }

    bool WantsOrder(UserMessages& messages, const QString& question) override;
    OrderDialogResult Show(OrderDraft& draft) override;

private:
    std::optional<QString> m_schemeName;
    std::optional<qint64> m_scheme;
    QDate m_issue;
    QDate m_posting;
    std::optional<int> m_number;
};

// The options of an operation that offers an accounting order.
QList<cmdline::Option> OrderOfferOptions();

// order list|show|approve|unapprove|delete|print.
cmdline::CommandGroup OrderCommands();

} // namespace vorn::cli

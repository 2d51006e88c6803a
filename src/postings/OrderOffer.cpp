/*
 * Reads the order-offer flags from the "PK" numbering row, with defaults when it is missing, and
 * asks the user whether to make an order.
 */
#include "postings/OrderOffer.h"

#include "common/Messages.h"
#include "postings/DocumentNumbering.h"
#include "postings/DocumentSymbols.h"

namespace vorn {

OrderOfferFlags ReadOrderOfferFlags(Database& firm)
{
    const std::optional<NumberingRecord> pk = FindNumberingByName(firm, kOrderDocument);
    if (!pk)
        return {};
    return {pk->ordersAlways, pk->ordersAsk};
}

bool OrderDialogFace::WantsOrder(UserMessages& messages, const QString& question)
{
    return messages.question(question);
}

} // namespace vorn

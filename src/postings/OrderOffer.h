#pragma once

#include <QString>

namespace vorn {

class Database;
class OrderDraft;
class UserMessages;

// Whether an operation that creates postable events offers an accounting order: always
// (PKWSZYSTKIE), or after asking (PKPOTWIERDZ), read from the "PK" numbering row. The
// program keeps them from the start (and from each save of the numbering parameters) and
// hands them to the operations.
struct OrderOfferFlags
{
    bool always = false;
    bool ask = false;
    bool operator==(const OrderOfferFlags&) const = default;
};

// Both false when the firm has no "PK" row; a database that cannot be read throws.
OrderOfferFlags ReadOrderOfferFlags(Database& firm);

// How the order dialog ended.
enum class OrderDialogResult
{
    Made,      // confirmed: the order has its header and lines
    Cancelled, // no order; the operation is saved without one
    Abandoned  // the operation itself is given up (the command line asked for an order it
               // could not have)
};

// What an operation's offer of an accounting order is shown through: the window "POLECENIE
// KSIĘGOWANIA", or the options of the command line.
class OrderDialogFace
{
public:
    virtual ~OrderDialogFace() = default;
    // The question after the operation (its message, a line break and "Czy chcesz wystawić
    // polecenie księgowania ?"); by default asked as every other question.
    virtual bool WantsOrder(UserMessages& messages, const QString& question);
    // Shows the dialog over the draft until the order is confirmed with lines or the user
    // gives it up.
    virtual OrderDialogResult Show(OrderDraft& draft) = 0;
};

// What answers an operation's offer: the firm's flags and the face. Without a face no
// order is offered (a tool or a test that does not post).
struct OrderAnswers
{
    OrderOfferFlags flags;
    OrderDialogFace* face = nullptr;
};

} // namespace vorn

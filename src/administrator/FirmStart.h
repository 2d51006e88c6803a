#pragma once

namespace vorn {
class Database;
}

namespace vorn::admin {

// What every new firm starts with, so that it can be used at once: the top kinds of assets
// (tangible, intangible, low-value), the roots of the places of use and of the groups, the
// automatic numbering of orders "PK", acceptance documents "OT" and liquidation documents
// "LT", and a basic posting scheme. Its fiscal years are added by the user.
class FirmStart
{
public:
    // Writes the trees and the numbering in one transaction, then the posting scheme as the
    // schemes window saves it; a table that already holds rows is left as it is. A failure
    // leaves the firm part-filled: the caller drops its folder.
    static void fill(Database& firm);

private:
    static void kinds(Database& firm);
    static void roots(Database& firm);
    static void numbering(Database& firm);
    static void postingScheme(Database& firm);
};

} // namespace vorn::admin

#pragma once

#include "common/FiscalYear.h"
#include "common/UserRights.h"
#include "store/Workplace.h"
#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"

#include <QSet>
#include <gtest/gtest.h>

namespace vorn::test {

// Rights with some of them taken away.
class SomeRights : public UserRights
{
public:
    QSet<int> missing;
    bool HasFirmRight(int n, UserMessages* tell = nullptr) const override
    {
        if (!missing.contains(n))
            return true;
        if (tell)
            tell->error(QStringLiteral("Brak uprawnień"));
        return false;
    }
};

// A firm working in calendar year 2003, closed to the end of February, with its own
// messages and rights.
class PostingsFixture : public ::testing::Test
{
protected:
    PostingsFixture();

    static FiscalYearContext yearOf(int rok, QDate closedTo = {});
    // A numbering row of a kind (SYMBOL and NAZWA alike).
    void numbering(const QString& kind, const QString& mask, QVariant start, char numbering,
                   char period, bool ordersAlways = false, bool ordersAsk = false);
    // A stored order, acceptance or liquidation document.
    void document(const QString& kind, qint64 id, const QDate& issued, qint64 number,
                  const QString& text, bool posted = false);
    QString text(const QString& table, qint64 id);
    qint64 number(const QString& table, qint64 id);

    QString folder;
    std::unique_ptr<Database> firm;
    FiscalYearContext year;
    ScriptedMessages messages;
    SomeRights rights;
    Workplace workplace;
};

} // namespace vorn::test

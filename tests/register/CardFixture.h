#pragma once

#include "common/UserRights.h"
#include "register/AssetCard.h"
#include "store/Database.h"
#include "store/Workplace.h"
#include "support/ScriptedMessages.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace vorn::test {

// Rights of a user who lacks the listed ones.
class RightsWithout : public UserRights
{
public:
    QSet<int> missing;
    bool HasFirmRight(int n, UserMessages* tell = nullptr) const override;
};

// A firm with the calendar year 2024 (nothing closed), kinds under the three top nodes,
// places, a group and the classification symbol "491" (rates up to 14 %), worked on by
// user JAN. Assets are stored by storeAsset, their history by storeEvent and storePlanRow.
class CardFixture : public ::testing::Test
{
public:
    CardFixture();

    // A valid asset entered but not accepted: a lathe of 12,000.00 bought on 10 February
    // 2024, accepted on 15 February, book depreciation linear 10 % monthly from 1 March.
    static Row enteredAsset();
    qint64 storeAsset(const Row& asset);
    void storeEvent(qint64 asset, int type, const QDate& date, int long3 = 2024);
    void storePlanRow(qint64 asset, char kind, int period, double amount, char state);

    std::unique_ptr<AssetCard> open(const CardOpening& opening);
    std::unique_ptr<AssetCard> openEdit(qint64 id);
    // The stored asset as the database holds it now.
    Row storedAsset(qint64 id);
    // A workplace for another user of the same firm.
    std::unique_ptr<Workplace> workplaceOf(const QString& user, UserMessages& messages);

    std::unique_ptr<Database> firm;
    std::unique_ptr<Database> global;
    ScriptedMessages messages;
    RightsWithout rights;
    std::unique_ptr<Workplace> workplace;
    qint64 nextEventId = 1;
    qint64 nextPlanRowId = 1;
};

} // namespace vorn::test

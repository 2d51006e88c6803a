#pragma once

#include "common/UserRights.h"
#include "store/Database.h"
#include "store/Workplace.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QSet>
#include <memory>

namespace vorn::test {

// Rights of a user without some of them.
class RightsWithout : public UserRights
{
public:
    QSet<int> missing;
    bool HasFirmRight(int n, UserMessages* tell = nullptr) const override;
};

// A firm with fiscal years 2009 and 2010 (working, closed up to 31 January 2010), places 1
// and 2, and user "ANNA" working on it; "PIOTR" is the other workstation.
class OperationFixture : public ::testing::Test
{
protected:
    OperationFixture();

    // An asset entered and not accepted, in place 1, bought 10 January 2010, in use from 15
    // January, depreciated linearly from 1 February (book 1200.00 at 10 %, tax 1200.00 at
    // 20 %); `values` replace the defaults. Gives its ID.
    qint64 asset(const QVariantMap& values = {});
    void event(qint64 asset, int type, const QDate& date);
    // An asset accepted on 1 February 2010.
    qint64 accepted(const QVariantMap& values = {});
    void planRow(qint64 asset, QChar kind, int rok, int month, QChar state);
    // An accepted asset of 12 000,00 at 10 % of both kinds, depreciated since 2007 (3 600,00
    // accumulated): its plans of 2010 stored (events 900 and following, 100,00 a month, the
    // book September `bookSeptember`) and January to June written off at 100,00 each. A
    // further such asset takes events 1000 and following, and so on.
    qint64 plannedAndHalfWrittenOff(double bookSeptember = 100.0);
    // A lock of another user, written as his workstation writes it.
    void lockBy(const QString& user, qint64 asset, QChar code);
    // The lock rows of the asset as "user:code", in the order taken.
    QStringList locksOf(qint64 asset);
    QString name(qint64 asset);
    // The numbering of acceptance documents: mask "$$$$/@@/%%/OT/####" from 1, automatic
    // ('A') or manual ('R'), restarting every month.
    void acceptanceNumbering(QChar mode);
    // A stored acceptance document, numbered as the mask above numbers it.
    void document(qint64 number, const QDate& issued);
    void setYear(int rok);

    std::unique_ptr<Database> db;
    ScriptedMessages messages;
    RightsWithout rights;
    QDate lastDate;
    Workplace place;

private:
    qint64 m_nextAsset = 1;
    qint64 m_nextPlan = 1;
    int m_halfWrittenOff = 0; // such assets made
};

} // namespace vorn::test

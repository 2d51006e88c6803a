#pragma once

#include "common/UserRights.h"
#include "store/Database.h"
#include "store/Workplace.h"
#include "support/ScriptedMessages.h"

#include <QDate>
#include <QVariantMap>
#include <memory>

namespace vorn::test {

// A firm with the calendar fiscal years 2022 to 2024 (2024 the working one), into which a test
// writes the assets and events it needs.
class ReportFixture
{
public:
    ReportFixture();

    std::unique_ptr<Database> db;
    ScriptedMessages messages;
    AllRights rights;
    Workplace workplace()
    {
        return Workplace{*db, nullptr, year, {"JANEK", "Jan Kowal"}, rights, messages};
    }
    FiscalYearContext year;

    // An asset in state "P" with book (linear, 10 %) and tax (linear, 20 %) values; the extra
    // columns override. Its events are the test's own.
    void asset(qint64 id, const QString& name, const QVariantMap& extra = {});
    void event(qint64 asset, int type, const QDate& data1, const QVariantMap& values = {});

private:
    qint64 m_nextEvent = 100;
};

} // namespace vorn::test

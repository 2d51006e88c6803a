/*
 * Builds the shared report fixture on a fresh firm scope named reports. The constructor writes the
 * fiscal years 2022 to 2024 into F00001ST and makes 2024 the working year. asset() and event()
 * then add rows to F00004ST and F00007ST as a test needs them.
 */
#include "ReportFixture.h"

#include "support/StoreTestEnv.h"

namespace vorn::test {

ReportFixture::ReportFixture() : db(FreshScope(Scope::Firm, QStringLiteral("reports")))
{
    // The year ids run 1 to 3 (rok minus 2021).
    for (int rok = 2022; rok <= 2024; ++rok)
        InsertRow(*db, QStringLiteral("F00001ST"),
                  {{"ID", rok - 2021},
                   {"ROK", rok},
                   {"DATA_POCZ", QDate(rok, 1, 1)},
                   {"DATA_KONCA", QDate(rok, 12, 31)}});
    // The working year is built from a 2024 row alone, apart from the rows stored above.
    year =
        FiscalYearContext::fromRow(FiscalYearRow{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), {}});
}

void ReportFixture::asset(qint64 id, const QString& name, const QVariantMap& extra)
{
    QVariantMap row{{"ID", id},
                    {"OKRESLENIE", name},
                    {"KOD", "P"},
                    {"WARTOSC_POCZ", 12000.0},
                    {"WART_ZAKT", 12000.0},
                    {"ZAKTUAL_UMORZ", 3600.0},
                    {"ODPISY_AKT", 0.0},
                    {"METODA_AMORT", "L"},
                    {"STAWKA", 10.0},
                    {"WSPOLCZYNNIK", 1.0},
                    {"KWOTABOB", 0.0},
                    {"ULGA", 0.0},
                    {"POD_WARTOSC_POCZ", 12000.0},
                    {"POD_WARTOSC_ZAKT", 12000.0},
                    {"POD_ZAKTUAL_UMORZ", 2400.0},
                    {"POD_ODPISY_AKT", 0.0},
                    {"POD_METODA_AMORT", "L"},
                    {"POD_STAWKA", 20.0},
                    {"POD_WSPOLCZYNNIK", 1.0},
                    {"KWOTABOP", 0.0},
                    {"POD_ULGA", 0.0}};
    // insert replaces a default, so an extra key such as a null KOD overrides it.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    InsertRow(*db, QStringLiteral("F00004ST"), row);
}

void ReportFixture::event(qint64 asset, int type, const QDate& data1, const QVariantMap& values)
{
    // Event ids count up from 100 across all assets, so each call gets a new id.
    QVariantMap row{{"ID", m_nextEvent++}, {"ID_SRODKA", asset}, {"TYP", type}, {"DATA1", data1}};
    // values may override DATA1, for example with a date-time.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        row.insert(it.key(), it.value());
    InsertRow(*db, QStringLiteral("F00007ST"), row);
}

} // namespace vorn::test

/*
 * Describes which columns the asset card edits, on which tab, and in what order.
 * CardKindColumns::of gives the book or tax column name for each depreciation field. The tax names
 * mostly carry "POD_", though some differ, such as BOP or POD_DOT_UMORZ. buildOrder lays out the
 * 12 registration fields, then 14 editable fields for each kind, then the computed ones, 48 in
 * all. CardFieldOrder caches that list, and CardFieldOf searches it.
 */
#include "register/CardFields.h"

namespace vorn {

const CardKindColumns& CardKindColumns::of(Kind kind)
{
    // The values follow the order of CardKindColumns' members: kind, realStart, start,
    // initialValue, and so on to months. The ninth string is therefore `accumulated`, and a value
    // out of place would name the wrong column.
    static const CardKindColumns book{Kind::Book,
                                      QStringLiteral("POCZ_AMORT_R"),
                                      QStringLiteral("POCZ_AMORTYZACJI"),
                                      QStringLiteral("WARTOSC_POCZ"),
                                      QStringLiteral("WART_ZAKT"),
                                      QStringLiteral("METODA_AMORT"),
                                      QStringLiteral("STAWKA"),
                                      QStringLiteral("WSPOLCZYNNIK"),
                                      QStringLiteral("DOTYCHCZAS_UMORZ"),
                                      QStringLiteral("ZAKTUAL_UMORZ"),
                                      QStringLiteral("BOB"),
                                      QStringLiteral("KWOTABOB"),
                                      QStringLiteral("ULGA"),
                                      QStringLiteral("ODPISY_AKT"),
                                      QStringLiteral("ODPIS_JEDN_TRYB"),
                                      QStringLiteral("ODPIS_JEDN"),
                                      QStringLiteral("CZESTOTL_ODPISOW"),
                                      QStringLiteral("MIESIACE_UZYTK")};
    static const CardKindColumns tax{Kind::Tax,
                                     QStringLiteral("POD_POCZ_AMORT_R"),
                                     QStringLiteral("POD_POCZ_AMORT"),
                                     QStringLiteral("POD_WARTOSC_POCZ"),
                                     QStringLiteral("POD_WARTOSC_ZAKT"),
                                     QStringLiteral("POD_METODA_AMORT"),
                                     QStringLiteral("POD_STAWKA"),
                                     QStringLiteral("POD_WSPOLCZYNNIK"),
                                     QStringLiteral("POD_DOT_UMORZ"),
                                     QStringLiteral("POD_ZAKTUAL_UMORZ"),
                                     QStringLiteral("BOP"),
                                     QStringLiteral("KWOTABOP"),
                                     QStringLiteral("POD_ULGA"),
                                     QStringLiteral("POD_ODPISY_AKT"),
                                     QStringLiteral("POD_ODPIS_JEDN_TRYB"),
                                     QStringLiteral("POD_ODPIS_JEDN"),
                                     QStringLiteral("POD_CZEST_ODPISOW"),
                                     QStringLiteral("POD_MIESIACE_UZYTK")};
    // Any kind other than Book gets the tax columns.
    return kind == Kind::Book ? book : tax;
}

namespace {

QList<CardField> buildOrder()
{
    QList<CardField> order;
    // Registration fields belong to no depreciation kind, hence nullopt.
    const auto reg = [&](const char* column, CardControl control) {
        order.append({QString::fromLatin1(column), control, CardTab::Registration, std::nullopt});
    };
    reg("OKRESLENIE", CardControl::Text);
    reg("DATA_NABYCIA", CardControl::Date);
    reg("DOWOD_NABYCIA", CardControl::Text);
    reg("DATA_PRZYJ", CardControl::Date);
    reg("NUMER_EWID", CardControl::Text);
    reg("NUMER_FABRYCZNY", CardControl::Text);
    reg("KRST", CardControl::Symbol);
    reg("IDUZYT", CardControl::Place);
    reg("IDRODZ", CardControl::KindOfAsset);
    reg("NR_ANALIT", CardControl::Text);
    reg("ILOSC", CardControl::Integer);
    reg("UWAGI", CardControl::Text);

    // The whole book block comes before the whole tax block, so each book field is applied before
    // any tax field.
    for (const Kind kind : {Kind::Book, Kind::Tax}) {
        const CardKindColumns& c = CardKindColumns::of(kind);
        const auto dep = [&](const QString& column, CardControl control) {
            order.append({column, control, CardTab::Depreciation, kind});
        };
        dep(c.realStart, CardControl::Date);
        dep(c.start, CardControl::Date);
        dep(c.initialValue, CardControl::Amount);
        dep(c.currentValue, CardControl::Amount);
        dep(c.method, CardControl::Method);
        dep(c.rate, CardControl::Number);
        dep(c.coefficient, CardControl::Number);
        dep(c.openingFlag, CardControl::OpeningFlag);
        dep(c.openingAmount, CardControl::Amount);
        dep(c.relief, CardControl::Amount);
        dep(c.oneOffMode, CardControl::OneOffMode);
        dep(c.oneOffAmount, CardControl::Amount);
        dep(c.frequency, CardControl::Frequency);
        dep(c.months, CardControl::Months);
    }
    // The computed columns follow both editable blocks: accumulated, revalued and write-downs for
    // book, then the same for tax.
    for (const Kind kind : {Kind::Book, Kind::Tax}) {
        const CardKindColumns& c = CardKindColumns::of(kind);
        for (const QString& column : {c.accumulated, c.revalued, c.writeDowns})
            order.append({column, CardControl::Computed, CardTab::Depreciation, kind});
    }
    // KST_VER and RODZ come last, though they show on the registration tab.
    order.append(
        {QStringLiteral("KST_VER"), CardControl::Computed, CardTab::Registration, std::nullopt});
    order.append(
        {QStringLiteral("RODZ"), CardControl::Computed, CardTab::Registration, std::nullopt});
    return order;
}

} // namespace

const QList<CardField>& CardFieldOrder()
{
    static const QList<CardField> order = buildOrder();
    return order;
}

std::optional<CardField> CardFieldOf(const QString& column)
{
    // This is a linear, case-sensitive search returning the first match. Book and tax names
    // differ, so no column appears twice.
    for (const CardField& f : CardFieldOrder())
        if (f.column == column)
            return f;
    return std::nullopt;
}

} // namespace vorn

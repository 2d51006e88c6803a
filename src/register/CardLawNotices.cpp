/*
 * Collects warnings about depreciation settings that the law may not allow, for the book kind and,
 * when tax is on, also the tax kind. kindNotices checks one kind's method, rate and KŚT symbol.
 * addOnce drops a notice whose text is already listed, so an identical book and tax warning shows
 * once. ConfirmLawNotices skips notices whose text was already in `before`. It returns the first
 * new notice the user declines, or nothing when each new one is accepted.
 */
#include "register/CardLawNotices.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "register/CardFields.h"

namespace vorn {

namespace {

// KŚT group 1 (buildings and premises) and group 2 (civil engineering structures).
bool isBuildingOrStructure(const QString& symbol)
{
    // Only the first character of the trimmed symbol decides the group.
    return symbol.startsWith(QLatin1Char('1')) || symbol.startsWith(QLatin1Char('2'));
}

// KŚT group 7, subgroup 74 (motor vehicles), kind 741: passenger cars.
bool isPassengerCar(const QString& symbol)
{
    return symbol.startsWith(QLatin1String("741"));
}

QString kindWord(Kind kind)
{
    return kind == Kind::Book ? QStringLiteral("księgowej") : QStringLiteral("podatkowej");
}

void addOnce(QList<LawNotice>& notices, const LawNotice& notice)
{
    for (const LawNotice& n : notices)
        if (n.text == notice.text)
            return;
    notices << notice;
}

void kindNotices(QList<LawNotice>& notices, const Row& asset, Kind kind,
                 std::optional<double> maxRate)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const QString symbol = asset.str(QStringLiteral("KRST")).trimmed();
    const QChar method = asset.chr(c.method);
    // For the one-off method only the value limit is checked, and the rate and degressive checks
    // are skipped. The comparison is strict on the value rounded to 2 places, so a value equal to
    // the limit gives no notice.
    if (method == kMethodOneOff) {
        const double value = RoundAmount(2, asset.num(c.initialValue));
        if (value > kLowValueLimit)
            addOnce(notices, {lawtext::kOneOffAboveLimit.arg(FormatAmount(value)), c.method});
        return;
    }
    // Both sides are rounded to 2 places, so a rate of 20.004 against a maximum of 20 gives no
    // notice. The same maxRate is used for both kinds.
    if (maxRate && RoundAmount(2, asset.num(c.rate)) > RoundAmount(2, *maxRate))
        addOnce(notices,
                {lawtext::kRateAboveTable.arg(kindWord(kind), FormatAmount(asset.num(c.rate)),
                                              FormatAmount(*maxRate), symbol),
                 c.rate});
    if (method == kMethodDegressive && isBuildingOrStructure(symbol))
        addOnce(notices, {lawtext::kDegressiveBuilding, c.method});
    if (method == kMethodDegressive && isPassengerCar(symbol))
        addOnce(notices, {lawtext::kDegressiveCar, c.method});
}

} // namespace

QList<LawNotice> LawNotices(const Row& asset, bool taxOn, std::optional<double> maxRate)
{
    QList<LawNotice> notices;
    kindNotices(notices, asset, Kind::Book, maxRate);
    if (taxOn)
        kindNotices(notices, asset, Kind::Tax, maxRate);
    return notices;
}

std::optional<LawNotice> ConfirmLawNotices(UserMessages& messages, const QList<LawNotice>& now,
                                           const QList<LawNotice>& before)
{
    for (const LawNotice& notice : now) {
        bool told = false;
        for (const LawNotice& b : before)
            told = told || b.text == notice.text;
        if (told)
            continue;
        // The notice's text is joined by CRLF to the save-anyway question. The default answer is
        // No, so declining stops at this notice.
        if (!messages.question(notice.text + QStringLiteral("\r\n") + lawtext::kSaveAnyway,
                               DefaultAnswer::No, QuestionIcon::Exclamation))
            return notice;
    }
    return std::nullopt;
}

} // namespace vorn

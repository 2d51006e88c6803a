/*
 * Exercises posting schemes and their template lines. It covers the field-by-field check of a line
 * and the reading of a typed multiplier. It also covers saving and deleting schemes and lines
 * through SchemeEditing, with its questions, rights and a deletion made elsewhere in the meantime,
 * and reading them back through PostingSchemes. The last test fills account masks with an asset's
 * analytic numbers.
 */
#include "PostingsFixture.h"

#include "postings/PostingMasks.h"
#include "postings/PostingSchemes.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// A zero amount gives a null QChar and an empty optional gives no multiplier, so cases can leave
// either field unset; every line belongs to scheme 1.
TemplateLine line(int event, char amount, const char* debit, const char* credit,
                  std::optional<double> multiplier, const char* description)
{
    TemplateLine l;
    l.schemeId = 1;
    l.event = event;
    l.amount = amount ? QLatin1Char(amount) : QChar();
    l.debitMask = QString::fromUtf8(debit);
    l.creditMask = QString::fromUtf8(credit);
    l.multiplier = multiplier;
    l.descriptionMask = QString::fromUtf8(description);
    return l;
}

struct LineCase
{
    const char* name;
    TemplateLine line;
    // Empty when the line must be accepted.
    std::optional<TemplateField> field;
    const char* message;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class TemplateLineCheckTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(TemplateLineCheckTest, ChecksInTheEditorsOrder)
{
    const auto refusal = CheckTemplateLine(GetParam().line);
    if (!GetParam().field) {
        // gtest evaluates the streamed text only when the check fails, so the message is read only
        // when a refusal exists.
        EXPECT_FALSE(refusal) << refusal->message.toStdString();
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, *GetParam().field);
    EXPECT_EQ(refusal->message, QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateLineCheckTest,
    ::testing::Values(
        LineCase{"complete", line(5, 'U', "401", "071", 1, "Umorzenie #"), {}, ""},
        LineCase{"credit_only", line(5, 'U', "", "071", 1, "Umorzenie #"), {}, ""},
        LineCase{"multiplier_minus_one", line(1, 'P', "010", "", -1, "Przyjęcie @"), {}, ""},
        LineCase{"no_account", line(0, 0, " ", "", {}, ""), TemplateField::Accounts,
                 "Należy określić przynajmniej jedno konto."},
        LineCase{"no_event", line(0, 'U', "401", "", 1, "x"), TemplateField::Event,
                 "Typ wydarzenia nie został określony."},
        LineCase{"unused_event_code", line(4, 'U', "401", "", 1, "x"), TemplateField::Event,
                 "Typ wydarzenia nie został określony."},
        LineCase{"no_amount", line(5, 0, "401", "", 1, "x"), TemplateField::Amount,
                 "Kwota nie została określona."},
        LineCase{"amount_of_another_event", line(10, 'N', "401", "", 1, "x"), TemplateField::Amount,
                 "Kwota nie została określona."},
        LineCase{"no_multiplier", line(10, 'G', "401", "", {}, "x"), TemplateField::Multiplier,
                 "Mnożnik nie został określony."},
        LineCase{"zero_multiplier_posts_nothing", line(10, 'G', "401", "", 0.0, "x"),
                 TemplateField::Multiplier, "Mnożnik nie został określony."},
        LineCase{"multiplier_out_of_range", line(10, 'G', "401", "", 1.01, "x"),
                 TemplateField::Multiplier, "Wartość mnożnika spoza przedziału (-1 ; 1)."},
        LineCase{"no_description", line(10, 'G', "401", "", 1, "  "), TemplateField::Description,
                 "Opis operacji nie został określony."}));

TEST(Multiplier, AsTyped)
{
    struct Case
    {
        const char* text;
        double value;
        bool keepFocus;
        const char* message;
    };
    // Both a comma and a dot are read as the decimal sign. Text that cannot be read, or empty
    // text, keeps the focus with no message, while numbers outside -1..1 keep it with the range
    // message; the value is 0 whenever the entry is refused.
    const Case cases[] = {
        {"1", 1, false, ""},
        {"-1", -1, false, ""},
        {"0,5", 0.5, false, ""},
        {"-0.25", -0.25, false, ""},
        {"abc", 0, true, ""},
        {"", 0, true, ""},
        {"1.01", 0, true, "Wartość mnożnika spoza przedziału (-1 ; 1)."},
        {"-2", 0, true, "Wartość mnożnika spoza przedziału (-1 ; 1)."},
    };
    for (const Case& c : cases) {
        const MultiplierEntry e = ReadMultiplier(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(e.value, c.value) << c.text;
        EXPECT_EQ(e.keepFocus, c.keepFocus) << c.text;
        EXPECT_EQ(e.message, QString::fromUtf8(c.message)) << c.text;
    }
}

class SchemesTest : public PostingsFixture
{
protected:
    // On failure it prints the texts shown so far and returns 0, so a later check fails instead of
    // the test crashing.
    qint64 newScheme(const char* name)
    {
        const auto id = editing.saveScheme(std::nullopt, QString::fromUtf8(name));
        EXPECT_TRUE(id) << messages.texts().join('|').toStdString();
        return id.value_or(0);
    }
    qint64 newLine(qint64 scheme, TemplateLine l)
    {
        // Every line is saved under the scheme passed in, whatever scheme the line carried before.
        l.schemeId = scheme;
        const auto id = editing.saveLine(l);
        EXPECT_TRUE(id) << messages.texts().join('|').toStdString();
        return id.value_or(0);
    }
    int count(const char* sql) { return firm->scalar(QString::fromUtf8(sql)).toInt(); }

    // Edits go through the workplace, so they are subject to its rights and scripted messages;
    // `schemes` only reads the firm.
    SchemeEditing editing{workplace};
    PostingSchemes schemes{*firm};
};

TEST_F(SchemesTest, SchemesAndTheirLinesForAnOrder)
{
    const qint64 basic = newScheme("PODSTAWOWY");
    const qint64 other = newScheme("INNY");
    EXPECT_EQ(basic, 1); // counter 7
    const qint64 writeOff = newLine(basic, line(5, 'U', "401-$$$", "071-$$$", 1, "Umorzenie #"));
    newLine(basic, line(1, 'P', "010-$$$", "080", 1, "Przyjęcie @"));
    // A second line for event 5, with multiplier -1, so the lookup by event below returns two
    // lines in the order they were saved.
    newLine(basic, line(5, 'R', "", "640", -1, "Różnica #"));
    newLine(other, line(10, 'G', "761", "010", 1, "Sprzedaż @"));

    // The first scheme in name order is the one an order starts with.
    ASSERT_EQ(schemes.schemes().size(), 2);
    // Schemes come back in name order, so "INNY" comes before "PODSTAWOWY" although it was saved
    // second.
    EXPECT_EQ(schemes.schemes().first().name, "INNY");
    EXPECT_EQ(schemes.schemeNamed("PODSTAWOWY")->id, basic);
    const QList<TemplateLine> writeOffs = schemes.lines(basic, {5});
    ASSERT_EQ(writeOffs.size(), 2);
    EXPECT_EQ(writeOffs.first().id, writeOff);
    EXPECT_EQ(writeOffs.first().debitMask, "401-$$$");
    EXPECT_DOUBLE_EQ(*writeOffs.last().multiplier, -1);
    EXPECT_EQ(schemes.lines(basic).size(), 3);
    // Scheme `basic` has no lines for events 9 or 10; the event-10 line belongs to `other`.
    EXPECT_EQ(schemes.lines(basic, {9, 10}).size(), 0);

    // A book write-off needs its "U" line; the tax one an "M" line, which is missing.
    EXPECT_TRUE(schemes.postsEventType(basic, 4));
    EXPECT_FALSE(schemes.postsEventType(basic, 5));
    EXPECT_TRUE(schemes.postsEventType(basic, 1));
    EXPECT_FALSE(schemes.postsEventType(basic, 2));
    EXPECT_TRUE(schemes.postsEventType(other, 10));
}

TEST_F(SchemesTest, SchemeNamesAreNeededAndUnique)
{
    const qint64 basic = newScheme("PODSTAWOWY");
    newScheme("INNY");
    // A blank name, or the name of another scheme (for a new scheme or a rename alike), is
    // refused; the count stays at 2.
    EXPECT_FALSE(editing.saveScheme(std::nullopt, QStringLiteral("  ")));
    EXPECT_FALSE(editing.saveScheme(std::nullopt, QStringLiteral("INNY")));
    EXPECT_FALSE(editing.saveScheme(basic, QStringLiteral("INNY")));
    EXPECT_EQ(messages.texts(),
              (QStringList{"Brak nazwy schematu.", "Nazwa schematu musi być unikalna.",
                           "Nazwa schematu musi być unikalna."}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00016ST"), 2);
    // Its own name again, or a new one, is fine.
    EXPECT_EQ(editing.saveScheme(basic, QStringLiteral("PODSTAWOWY")), basic);
    EXPECT_EQ(editing.saveScheme(basic, QStringLiteral("GŁÓWNY")), basic);
    EXPECT_EQ(schemes.scheme(basic)->name, "GŁÓWNY");
}

TEST_F(SchemesTest, EditedLineKeepsItsScheme)
{
    const qint64 basic = newScheme("PODSTAWOWY");
    const qint64 id = newLine(basic, line(11, 'O', "010-&&&", "010-%%%", 1, "Zmiana @"));
    TemplateLine edited = schemes.lines(basic).first();
    edited.amount = QLatin1Char('H');
    edited.multiplier = 0.5;
    // The saved line is still found under `basic` below, so saveLine keeps the stored scheme
    // rather than this value.
    edited.schemeId = 99; // the editor never moves a line to another scheme
    EXPECT_EQ(editing.saveLine(edited), id);
    const TemplateLine stored = schemes.lines(basic).first();
    EXPECT_EQ(stored.amount, QLatin1Char('H'));
    EXPECT_DOUBLE_EQ(*stored.multiplier, 0.5);

    // A line with neither account is refused, and lastRefusal() names the field the editor should
    // return to.
    EXPECT_FALSE(editing.saveLine(line(11, 'O', "", "", 1, "x")));
    ASSERT_TRUE(editing.lastRefusal());
    EXPECT_EQ(editing.lastRefusal()->field, TemplateField::Accounts);
}

TEST_F(SchemesTest, DeletingASchemeRemovesAllItsLines)
{
    const qint64 basic = newScheme("PODSTAWOWY");
    const qint64 other = newScheme("INNY");
    newLine(basic, line(1, 'P', "010", "080", 1, "P"));
    newLine(basic, line(5, 'U', "401", "071", 1, "U"));
    newLine(other, line(5, 'U', "401", "071", 1, "U"));

    // With a no answer nothing is deleted; the question names the single scheme and defaults to
    // No.
    messages.answer(false);
    EXPECT_FALSE(editing.deleteSchemes({basic}, false));
    EXPECT_EQ(messages.questions(), QStringList{"Czy chcesz usunąć schemat \"PODSTAWOWY\" ?"});
    EXPECT_EQ(messages.messages().first().defaultAnswer, DefaultAnswer::No);

    messages.answer(true);
    EXPECT_TRUE(editing.deleteSchemes({basic}, false));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00016ST"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00014ST"), 1);
    // ID 2 is `other`, so only its line is left after `basic` and both of its lines are gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00014ST WHERE ID_WZORCA = 2"), 1);

    messages.clear();
    messages.answer(true);
    // When the last argument is true, the plural question is asked in place of the one that names
    // the scheme.
    EXPECT_TRUE(editing.deleteSchemes({other}, true));
    EXPECT_EQ(messages.questions(), QStringList{"Czy chcesz usunąć zaznaczone schematy ?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00014ST"), 0);
}

TEST_F(SchemesTest, DeletingLines)
{
    const qint64 basic = newScheme("PODSTAWOWY");
    const qint64 a = newLine(basic, line(1, 'P', "010", "080", 1, "P"));
    const qint64 b = newLine(basic, line(5, 'U', "401", "071", 1, "U"));
    const qint64 c = newLine(basic, line(5, 'M', "401", "071", 1, "M"));

    messages.answer(true);
    EXPECT_TRUE(editing.deleteLines({a}, false));
    EXPECT_EQ(messages.questions(), QStringList{"Czy chcesz usunąć wybrany wzorzec ?"});

    // Another workstation deleted one of the marked lines meanwhile.
    firm->exec(QStringLiteral("DELETE FROM F00014ST WHERE ID = :id"), {{"id", c}});
    messages.clear();
    messages.answer(true);
    // Line c no longer exists, so the whole deletion is refused after the question; b stays, which
    // is the one row counted below.
    EXPECT_FALSE(editing.deleteLines({b, c}, true));
    EXPECT_EQ(messages.texts(), (QStringList{"Czy chcesz usunąć wybrane wzorce ?",
                                             "Rekord został usunięty przez innego użytkownika."}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00014ST"), 1);
}

TEST_F(SchemesTest, ChangesNeedTheRight)
{
    const qint64 basic = newScheme("PODSTAWOWY");
    // Without right 73, each of the three edits shows the rights message and asks no question, so
    // exactly three texts appear.
    rights.missing << 73;
    messages.clear();
    EXPECT_FALSE(editing.saveScheme(std::nullopt, QStringLiteral("INNY")));
    EXPECT_FALSE(editing.saveLine(line(1, 'P', "010", "080", 1, "P")));
    EXPECT_FALSE(editing.deleteSchemes({basic}, false));
    EXPECT_EQ(messages.texts(),
              (QStringList{"Brak uprawnień", "Brak uprawnień", "Brak uprawnień"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00016ST"), 1);
}

TEST_F(SchemesTest, AnalyticsOfTheEventsAsset)
{
    InsertRow(*firm, "F00017ST", {{"ID", 5}, {"NRANALIT", "14"}});
    InsertRow(*firm, "F00003ST", {{"ID", 3}, {"NRANALIT", "7"}});
    InsertRow(*firm, "F00003ST", {{"ID", 4}, {"NRANALIT", ""}});
    // Kind 5 has analytic "14", place 3 has "7", and the asset's own number is "12".
    Row asset(QVariantMap{{"ID", 1},
                          {"IDRODZ", 5},
                          {"IDUZYT", 3},
                          {"NR_ANALIT", "12"},
                          {"NUMER_EWID", "ST/15"},
                          {"OKRESLENIE", "Tokarka"}});
    PostingAnalytics analytics(*firm);
    AssetAnalytics a = analytics.of(asset, Row(QVariantMap{{"TYP", 4}}));
    // Each run of mask signs is filled with a zero-padded number: $$$ takes the kind (014), ###
    // the asset (012) and &&& the place (007); the lone % stays as it is.
    EXPECT_EQ(FillAccountMask("401-$$$-###-&&&-%", a), "401-014-012-007-%");
    EXPECT_EQ(a.name, "Tokarka");

    // A kind or place that cannot be found, or has no analytic number, gives "0".
    asset.set("IDRODZ", 99);
    asset.set("IDUZYT", 4);
    a = analytics.of(asset, Row());
    // Kind 99 is not found and place 4 has an empty number, so both fill with zeros.
    EXPECT_EQ(FillAccountMask("$$-&&", a), "00-00");

    // A change of place takes both places from the event's comment ...
    Row move(QVariantMap{{"TYP", 11},
                         {"KOMENTARZ", QStringLiteral("%1%2Zmiana miejsca użytkowania z A na B")
                                           .arg(QStringLiteral("21"), -16)
                                           .arg(QStringLiteral("35"), -16)}});
    a = analytics.of(asset, move);
    // %%% takes the first field (021) and &&& the second (035).
    EXPECT_EQ(FillAccountMask("010-&&&/010-%%%", a), "010-035/010-021");
    // ... or, from older data with LONG4, the previous one from there and the new one from
    // the asset.
    asset.set("IDUZYT", 3);
    move.set("LONG4", 2);
    a = analytics.of(asset, move);
    // LONG4 wins over the comment that is still set: %%% shows 2 itself as 002, with no place 2
    // looked up, and &&& takes place 3 of the asset.
    EXPECT_EQ(FillAccountMask("&&&/%%%", a), "007/002");
}

} // namespace

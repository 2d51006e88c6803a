/*
 * Sets up the fixture every register window test starts from: a firm scope holding three trees and
 * a global dictionaries scope holding a small classification, plus a per-test dialog profile path.
 * env() gathers these into the RegisterWindowEnv that the windows are built with. Unless a test
 * passes its own rights, env() uses the fixture's AllRights. TypeText drives text input through
 * real key events, so the tests exercise keyboard handling rather than setText.
 */
#include "RegisterFixture.h"

#include "store/KeyCheck.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QTest>

namespace vorn::test {

RegisterFixture::RegisterFixture()
{
    // Both scopes are created per fixture instance, so each test sees only the rows inserted below
    // plus what it adds itself.
    firm = FreshScope(Scope::Firm, QStringLiteral("register-ui"));
    dictionaries = FreshScope(Scope::Global, QStringLiteral("register-ui-dict"));
    // Only a path is made here; windows that keep their option boxes per user write this file, and
    // tests read it back with QSettings.
    profile = QDir(FreshDir(QStringLiteral("register-ui-profile"))).filePath("Dlg.ini");
    // A parent of -1 marks a root row. NRANALIT is written only when an analytic number is given,
    // so the F00002ST group rows have none. Only F00003ST rows also get USUNIETA set to "N".
    const auto tree = [&](const char* table, int id, int parent, const char* name,
                          const char* analytic) {
        QVariantMap row{{"ID", id}, {"ID_PARENT", parent}, {"NAZWA", QString::fromUtf8(name)}};
        if (analytic)
            row.insert(QStringLiteral("NRANALIT"), QString::fromLatin1(analytic));
        if (QString::fromLatin1(table) == QLatin1String("F00003ST"))
            row.insert(QStringLiteral("USUNIETA"), QStringLiteral("N"));
        InsertRow(*firm, QString::fromLatin1(table), row);
    };
    tree("F00003ST", 0, -1, "MIEJSCA UŻYTKOWANIA", "0");
    tree("F00003ST", 1, 0, "Biuro", "1");
    tree("F00003ST", 2, 0, "Magazyn", "2");
    tree("F00002ST", 0, -1, "GRUPY", nullptr);
    tree("F00002ST", 1, 0, "BIURO", nullptr);
    tree("F00002ST", 2, 0, "MAGAZYN", nullptr);
    tree("F00017ST", 1, -1, "RZECZOWY MAJĄTEK TRWAŁY", "1");
    tree("F00017ST", 2, -1, "WARTOŚCI NIEMATERIALNE I PRAWNE", "2");
    tree("F00017ST", 4, 1, "Budynki", "11");
    CheckPrimaryKeys(*firm, ReportHeader{});

    // StopOd is always 0 and StopDo takes the given maximum. Symbols nest by prefix through
    // IDParent: 0 (ID 1) > 01 (ID 2) > 010 (ID 3), so ID 3 is the "010" entry that tests select by
    // key.
    const auto kst = [&](int id, int parent, const char* symbol, const char* name, double max) {
        InsertRow(*dictionaries, QStringLiteral("D00006ST"),
                  {{"ID", id},
                   {"IDParent", parent},
                   {"Symbol", symbol},
                   {"Nazwa", QString::fromUtf8(name)},
                   {"StopOd", 0.0},
                   {"StopDo", max}});
    };
    kst(1, -1, "0", "GRUNTY", 0);
    kst(2, 1, "01", "GRUNTY ROLNE", 0);
    kst(3, 2, "010", "Grunty orne", 0);
    kst(4, -1, "1", "BUDYNKI I LOKALE", 2.5);
}

RegisterWindowEnv RegisterFixture::env(const UserRights* rights)
{
    RegisterWindowEnv e;
    e.firm = firm.get();
    e.dictionaries = dictionaries.get();
    e.messages = &messages;
    // A null rights pointer falls back to the fixture's AllRights, and the user is always ADMIN,
    // which the lock-release test relies on.
    e.rights = rights ? rights : &all;
    e.user = LockOwner{QStringLiteral("ADMIN"), QStringLiteral("Administrator")};
    e.dialogsProfile = profile;
    return e;
}

// The key code is the character's upper-case code point and the event text carries the character
// as typed, so lower case and Polish letters reach the widget through the text.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

} // namespace vorn::test

// Shows the dialog "Eksport JPK_ST_KR" on a firm's tables, for looking at it:
//   ui_jpk_show <firm folder> [incomplete]
// The firm's identity is a sample one; with "incomplete" it lacks its NIP and tax office.
// The dialog stays until it is closed.
#include "common/Errors.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "ui/QtMessages.h"
#include "ui/reports/JpkStKrDialog.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    try {
        vorn::OpenOptions options;
        auto firm = vorn::OpenScope(vorn::Scope::Firm, args[1], options);
        vorn::QtMessages messages;
        vorn::JpkStKrExportInput input;
        input.firm = firm.get();
        input.years = vorn::FirmFiscalYears(*firm).fiscalYears();
        input.workingYear = input.years.isEmpty() ? 0 : input.years.constLast().rok;
        vorn::FirmIdentity& f = input.identity;
        f.number = 1;
        f.fullName = QStringLiteral("Przedsiębiorstwo Demonstracyjne Sp. z o.o.");
        f.nip = QStringLiteral("1234563218");
        f.regon = QStringLiteral("123456785");
        f.taxOffice = QStringLiteral("1471");
        f.province = QStringLiteral("mazowieckie");
        f.county = QStringLiteral("Warszawa");
        f.commune = QStringLiteral("Warszawa");
        f.city = QStringLiteral("Warszawa");
        f.street = QStringLiteral("Marszałkowska");
        f.house = QStringLiteral("5");
        f.flat = QStringLiteral("12");
        f.postcode = QStringLiteral("00-238");
        if (args.value(2) == QLatin1String("incomplete")) {
            f.nip.clear();
            f.taxOffice.clear();
        }
        vorn::JpkStKrDialog dialog(std::move(input), messages);
        dialog.move(20, 20);
        dialog.exec();
    } catch (const vorn::VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

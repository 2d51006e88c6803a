/*
 * Supplies the field list of the liquidation document and hands it to DocumentDataDialog, which
 * builds and runs the dialog. Each entry gives a caption, the key in the details row, the editor
 * kind and, for line fields, a length limit. The optional fifth value places entries under a
 * shared heading, so the two usage dates and the three committee members each appear together.
 */
#include "ui/reports/TfrmEdDaneLT.h"

namespace vorn {

namespace {

QList<DocumentField> fields()
{
    using F = DocumentField;
    const QString use = QStringLiteral("Czas używania");
    const QString commission = QStringLiteral("Skład komisji likwidacyjnej");
    // The date entries carry a length of 0 only so the group caption can follow as the fifth
    // value; later dates and memos omit both values.
    return {{QStringLiteral("Od :"), QStringLiteral("UZYW_OD"), F::Date, 0, use},
            {QStringLiteral("Do :"), QStringLiteral("UZYW_DO"), F::Date, 0, use},
            {QStringLiteral("1) :"), QStringLiteral("KOMISJA1"), F::Line, 60, commission},
            {QStringLiteral("2) :"), QStringLiteral("KOMISJA2"), F::Line, 60, commission},
            {QStringLiteral("3) :"), QStringLiteral("KOMISJA3"), F::Line, 60, commission},
            {QStringLiteral("Osoba odpowiedzialna :"), QStringLiteral("OSOBA"), F::Line, 60},
            {QStringLiteral("Wnioski komisji :"), QStringLiteral("WNIOSKI"), F::Memo},
            {QStringLiteral("Przyczyny likwidacji :"), QStringLiteral("PRZYCZYNY"), F::Memo},
            {QStringLiteral("Data proponowanej likw. :"), QStringLiteral("DATA_PROP"), F::Date},
            {QStringLiteral("Decyzja szefa firmy :"), QStringLiteral("DECYZJA"), F::Line, 100},
            {QStringLiteral("Data likwidacji :"), QStringLiteral("DATA_LIKW"), F::Date},
            {QStringLiteral("Sposób likwidacji :"), QStringLiteral("SPOSOB"), F::Line, 100},
            {QStringLiteral("Adnotacje księgowe :"), QStringLiteral("ADNOT"), F::Memo}};
}

} // namespace

TfrmEdDaneLT::TfrmEdDaneLT(const QString& assetName, const Row& details, UserMessages& messages,
                           QWidget* parent)
    : DocumentDataDialog(QStringLiteral("frmEdDaneLT"), QStringLiteral("DOWÓD LIKWIDACJI"),
                         assetName, fields(), details, messages, parent)
{
}

} // namespace vorn

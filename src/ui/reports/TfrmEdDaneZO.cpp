/*
 * Supplies DocumentDataDialog with the fields of the hand-over protocol: each has a caption, the
 * key in the details row, the editor kind and, for line fields, a length limit. The two committee
 * members share the "Członkowie komisji" heading through their fifth value.
 */
#include "ui/reports/TfrmEdDaneZO.h"

namespace vorn {

namespace {

QList<DocumentField> fields()
{
    using F = DocumentField;
    const QString commission = QStringLiteral("Członkowie komisji");
    // The committee keys match those of the liquidation document, but the accounting-note key
    // differs: ADNOT there, ADNOT_KS here.
    return {{QStringLiteral("1) :"), QStringLiteral("KOMISJA1"), F::Line, 60, commission},
            {QStringLiteral("2) :"), QStringLiteral("KOMISJA2"), F::Line, 60, commission},
            {QStringLiteral("Numer protokołu :"), QStringLiteral("NUMER"), F::Line, 30},
            {QStringLiteral("Osoba zdająca :"), QStringLiteral("OSOBA_ZDAJ"), F::Line, 60},
            {QStringLiteral("Data przyjęcia :"), QStringLiteral("DATA_PRZYJM"), F::Date},
            {QStringLiteral("Osoba przyjmująca :"), QStringLiteral("OSOBA_PRZYJ"), F::Line, 60},
            {QStringLiteral("Adnotacje komisji :"), QStringLiteral("ADNOT_KOM"), F::Memo},
            {QStringLiteral("Adnotacje księgowe :"), QStringLiteral("ADNOT_KS"), F::Memo}};
}

} // namespace

TfrmEdDaneZO::TfrmEdDaneZO(const QString& assetName, const Row& details, UserMessages& messages,
                           QWidget* parent)
    : DocumentDataDialog(QStringLiteral("frmEdDaneZO"),
                         QStringLiteral("PROTOKÓŁ ZDAWCZO-ODBIORCZY"), assetName, fields(), details,
                         messages, parent)
{
}

} // namespace vorn

/*
 * Supplies DocumentDataDialog with the fields of the acceptance document: each has a caption, the
 * key in the details row, the editor kind and, for single-line fields, a length limit; the
 * production year, for instance, allows 4 characters. Unlike the liquidation and hand-over lists,
 * none of these fields sits under a group heading.
 */
#include "ui/reports/TfrmEdDaneOT.h"

namespace vorn {

namespace {

QList<DocumentField> fields()
{
    using F = DocumentField;
    return {{QStringLiteral("Rok produkcji :"), QStringLiteral("ROK_PROD"), F::Line, 4},
            {QStringLiteral("Czas wcześniejszego użytkowania :"), QStringLiteral("CZAS_UZYT"),
             F::Line, 30},
            {QStringLiteral("Osoba przyjmująca środek :"), QStringLiteral("OSOBA"), F::Line, 60},
            {QStringLiteral("Źródło nabycia :"), QStringLiteral("ZRODLO_NAB"), F::Memo},
            {QStringLiteral("Charakterystyka techniczno-użytkowa :"), QStringLiteral("CHARAKT"),
             F::Memo},
            {QStringLiteral("Adnotacje księgowe :"), QStringLiteral("ADNOT"), F::Memo}};
}

} // namespace

TfrmEdDaneOT::TfrmEdDaneOT(const QString& assetName, const Row& details, UserMessages& messages,
                           QWidget* parent)
    : DocumentDataDialog(QStringLiteral("frmEdDaneOT"), QStringLiteral("DOWÓD PRZYJĘCIA"),
                         assetName, fields(), details, messages, parent)
{
}

} // namespace vorn

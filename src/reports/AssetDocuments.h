#pragma once

#include "common/Row.h"
#include "reports/AssetDocumentRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

struct Workplace;

inline const QString kNoAcceptanceDocument = QStringLiteral("Brak dowodu przyjęcia.");
inline const QString kAssetNotAccepted = QStringLiteral("Środek nie został przyjęty.");
inline const QString kAssetNotLiquidated = QStringLiteral("Środek nie został zlikwidowany.");
inline const QString kHandOverNotPossible =
    QStringLiteral("Wystawienie protokołu zdawczo-odbiorczego nie jest możliwe\r\ndla tego "
                   "typu wydarzenia.");
inline const QString kWrongEventType = QStringLiteral(" - typ wydarzenia niezgodny z operacją");
inline const QString kHandOverCaption = QStringLiteral("Protokoły zdawczo-odbiorcze");
inline const QString kHandOverRefusedText = QStringLiteral(
    "Protokoły zdawczo-odbiorcze dla niektórych wydarzeń nie mogły zostać stworzone");
inline const QString kDataOutOfSync = QStringLiteral("Błąd synchronizacji danych.");

// The event type a document is printed for.
int DocumentEventType(AssetDocument document);

// The memory rows of the events, in the order given, read a few hundred at a time:
// - acceptance: OKRESLENIE, KRST, NUMER_EWID, DOWOD_NABYCIA, DATA_NABYCIA, MIEJSCE_UZYT (the
//   place's NAZWA, "BRAK" without one), WARTOSC_POCZ, DATAP (DATA1), DATA_PRZYJ (DATA2), NUMER
//   (NUMERDOK of the document LONG4), METODA (the book method's code), STAWKA, WSPOLCZYNNIK;
// - liquidation: OKRESLENIE, KRST, NUMER_EWID, MIEJSCE_UZYT, WARTOSC_POCZ, WART_ZAKT,
//   DOTYCHCZAS_UMORZ, ZAKTUAL_UMORZ, DATAP (DATA1), NUMER (the document LONG4); besides, for
//   the dialog's proposals, the asset's DATA_PRZYJ and DATA_LIKWIDACJI;
// - hand-over: OKRESLENIE, KRST (10), NUMEREWID, DATANAB, DATAPRZYJ (DATA2 of the asset's
//   acceptance event), WARTPOCZ, DATA (DATA1), MIEJSCE (LONG1) and NOWEMIEJSCE (LONG3) as the
//   places' NAZWA.
// The stored details of each event come along. An event that is not there, or not of the
// document's type, or an acceptance without its document ("Brak dowodu przyjęcia."), throws
// ValidationError; an event whose asset is missing from the register
// throws DataError "Błąd synchronizacji danych.".
AssetDocumentData BuildAssetDocuments(Workplace& workplace, AssetDocument document,
                                      const QList<qint64>& events);

// The event the asset browser's current asset prints its document for, once the asset passed
// the report check: its acceptance event ("Brak dowodu przyjęcia." for an asset taken over with
// the opening balance) or its liquidation event ("Środek nie został zlikwidowany."). Throws
// ValidationError with the refusal. Not for the hand-over protocol.
qint64 DocumentEventOfAsset(Workplace& workplace, AssetDocument document, qint64 asset);

// The liquidation event whose document (F00011ST.ID) is given; none when there is none.
std::optional<qint64> LiquidationEventOfDocument(Workplace& workplace, qint64 document);

// The events a hand-over protocol is built for. With marked events: the changes of place among
// them in identifier order, and a line per other event (its asset's name, " - ", its text and
// " - typ wydarzenia niezgodny z operacją"). Without marks: the current event, which must be a
// change of place (else ValidationError "Wystawienie protokołu zdawczo-odbiorczego nie jest
// możliwe..."). When there are refusal lines the information window "Protokoły
// zdawczo-odbiorcze" shows them through the workplace's messages.
struct HandOverEvents
{
    QList<qint64> events;
    QStringList refused;
};
HandOverEvents ChooseHandOverEvents(Workplace& workplace, const QList<qint64>& marked,
                                    std::optional<qint64> current);

} // namespace vorn

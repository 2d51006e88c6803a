#pragma once

#include "register/ClassificationSymbol.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

struct Workplace;

namespace importtext {
inline const QString kEmptyFile = QStringLiteral("Plik nie zawiera nagłówka z nazwami pól.");
inline const QString kUnknownColumn = QStringLiteral("Nieznane pole w nagłówku: %1.");
inline const QString kIdentifierColumn =
    QStringLiteral("Pole ID nadaje program; plik nie może go zawierać.");
inline const QString kRepeatedColumn = QStringLiteral("Pole %1 występuje w nagłówku dwa razy.");
inline const QString kFieldCount = QStringLiteral("Wiersz ma %1 pól, a nagłówek %2.");
inline const QString kNoRows = QStringLiteral("Plik nie zawiera żadnego środka.");
inline const QString kUnknownPlace = QStringLiteral("Nie ma miejsca użytkowania \"%1\".");
inline const QString kAmbiguousPlace =
    QStringLiteral("Nazwa miejsca użytkowania \"%1\" nie jest jednoznaczna.");
inline const QString kUnknownKind = QStringLiteral("Nie ma rodzaju środka \"%1\".");
inline const QString kAmbiguousKind =
    QStringLiteral("Nazwa rodzaju środka \"%1\" nie jest jednoznaczna.");
inline const QString kOpenQuote =
    QStringLiteral("Cudzysłów otwarty w tym wierszu nie został zamknięty do końca pliku.");
inline const QString kNotWhole = QStringLiteral(
    "Błędna liczba całkowita. Liczby całkowite zapisuje się samymi cyframi, np. 12.");
inline const QString kBadFileDate =
    QStringLiteral("Błędna data. Daty zapisuje się jako dd-mm-rrrr, dd.mm.rrrr albo rrrr-mm-dd, "
                   "np. 01-07-2026, 01.07.2026, 2026-07-01.");
inline const QString kBadFileAmount =
    QStringLiteral("Błędna wartość. Kwoty zapisuje się z przecinkiem albo kropką dziesiętną, "
                   "z odstępami między tysiącami i z \"zł\" lub bez, np. 12300,50, "
                   "12 300,50 zł, 12300.5.");
inline const QString kStrayByte =
    QStringLiteral("Plik jest zapisany w UTF-8, ale ten wiersz zawiera bajt spoza tego kodowania "
                   "(0x%1). Zapisz plik ponownie jako UTF-8 albo Windows-1250.");
inline const QString kReadAsWindows1250 =
    QStringLiteral("Plik nie jest zapisany w UTF-8; odczytano go w kodowaniu Windows-1250.");
} // namespace importtext

// One refused row of a register file: its line, the field at fault and the card's message.
struct ImportProblem
{
    int line = 0;
    QString field; // empty for the row or the file as a whole
    QString message;

    // "Wiersz 5, NUMER_EWID: Numer ewidencyjny musi być unikalny." on one line.
    QString text() const;
};

struct ImportOutcome
{
    QList<ImportProblem> problems; // none when the file was taken
    QStringList notices;           // how the file was read, told whatever the outcome
    bool saved = false;
    int count = 0;      // assets saved
    qint64 firstId = 0; // their identifiers, consecutive
    qint64 lastId = 0;
};

struct ImportOptions
{
    ClassificationTable classification = ClassificationTable::Kst2000;
    QDate today; // null: the system's date
};

// The register of a firm that starts with this program, brought from elsewhere: a file of
// ";"-separated fields (UTF-8 or Windows-1250) whose header names columns of the register.
// Dates are "dd-mm-yyyy", "dd.mm.yyyy" or "yyyy-mm-dd"; amounts take a decimal comma or point,
// spaces between thousands and "zł", as a Polish spreadsheet writes them; places of
// use and kinds are named (or numbered), classification symbols given. Each row is entered
// on the asset card as a new asset and must pass its whole check; a file with any refused
// row is refused whole, each such row listed with the card's message. A good file is saved
// with its purchase documents in one step.
ImportOutcome ImportAssetRegister(Workplace& workplace, const QByteArray& file,
                                  const ImportOptions& options);

} // namespace vorn

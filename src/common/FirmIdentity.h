#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

// Who the firm is for the tax office: its numbers, its name and its seat, as the
// Administrator module keeps them (D00002AD) and the control files need them. Texts as stored.
struct FirmIdentity
{
    int number = 0;
    QString fullName;  // NazwaPelna
    QString nip;       // NIP, ten digits
    QString regon;     // REGON, 9 or 14 digits, or empty
    QString taxOffice; // KOD_US, the four-digit code of the tax office
    QString province;  // Wojewodztwo
    QString county;    // Powiat
    QString commune;   // Gmina
    QString city;      // Miejscowosc
    QString street;    // Ulica, may be empty
    QString house;     // Dom
    QString flat;      // Lokal, may be empty
    QString postcode;  // KodPocztowy, NN-NNN
};

// One field of the firm's identity: its column of D00002AD, the option of `firm set`, its
// Polish label and the longest text the column holds.
struct FirmIdentityField
{
    QString column;
    QString option;
    QString label;
    int length;
    QString FirmIdentity::*member;
};

const QList<FirmIdentityField>& FirmIdentityFields();

// The NIP as ten bare digits: spaces, dashes and a leading "PL" dropped.
QString NormalizedNip(const QString& nip);
// Why the NIP (after NormalizedNip) is not a Polish tax number, or nothing when it is one.
std::optional<QString> NipProblem(const QString& nip);
// Why the REGON is not a 9- or 14-digit REGON with its check digit, or nothing.
std::optional<QString> RegonProblem(const QString& regon);
// Why a tax-office code is not four digits, or nothing.
std::optional<QString> TaxOfficeProblem(const QString& code);
// Why a postcode is not written NN-NNN, or nothing.
std::optional<QString> PostcodeProblem(const QString& postcode);

// What is wrong with the given values of the fields (labels in the messages): texts too long
// or broken by control characters, numbers that fail their checks. Empty fields are not
// checked: whether one is needed depends on the use.
QStringList FirmIdentityProblems(const FirmIdentity& firm);

// The fields a tax-office control file needs and the firm lacks, one message each naming the
// field to fill in.
QStringList MissingForControlFile(const FirmIdentity& firm);

} // namespace vorn

#pragma once

#include "common/FiscalYear.h"
#include "postings/OrderOffer.h"
#include "register/ClassificationVersions.h"
#include "shell/UserAndFirm.h"

#include <QDate>
#include <QString>

namespace vorn {

inline const QString kNoneLabel = QStringLiteral("BRAK");

// What the running program works on: the logged-in user, the firm and the working fiscal
// year, with the two labels the main window shows ("BRAK" while nothing is open; "BRAK" in
// the year label is the program-wide sign that no year is open).
struct SessionState
{
    TV2User user;
    TV2Firm firm;
    FiscalYearContext year;
    QString firmLabel = kNoneLabel;
    QString yearLabel = kNoneLabel;
    // The asset browser lists assets acquired by data1 and not gone before data2.
    QDate browserData1;
    QDate browserData2;
    // The date last accepted in an operation dialog; later dialogs propose it.
    QDate lastOperationDate;
    // Whether operations offer an accounting order: read from the firm when the main window
    // is shown, after a change of firm or user, and when the numbering parameters are saved.
    OrderOfferFlags orderOffer;
    // The classification of fixed assets in force for the firm (its KST.Ini chooses).
    ClassificationTable classification = ClassificationTable::Kst2000;
    // Set when the program is to end (no fiscal year chosen, failed change of user).
    bool terminateRequested = false;

    bool yearOpen() const { return yearLabel != kNoneLabel && !yearLabel.isEmpty(); }
};

} // namespace vorn

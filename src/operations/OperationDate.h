#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace vorn {

class OperationRun;
class UserMessages;

// Which operation asks for one date over many assets; the dialog's tag.
enum class DateDialogTag
{
    PlaceChange = 0,
    PlanDetermination = 1,
    PlanCorrection = 2,
    Acceptance = 3
};

// How the date dialog looks for a tag.
struct DateDialogLook
{
    QString title;
    int helpContext = 0; // 0: none
    bool printProtocolBox = false;
};
DateDialogLook DateDialogLookOf(DateDialogTag tag);

inline const QString kPrintProtocolLabel = QStringLiteral("Drukuj protokół zdawczo-odbiorczy");

// The one date an operation over many assets runs on (the dialog "Data operacji :"). The
// dialog and the command line give it a date to confirm; a refused date is told and the
// question stays open. Cancelling releases every lock of the user.
class OperationDateQuestion
{
public:
    // The operation's own test of the date against its assets, run after the date's checks.
    using AssetDateCheck = std::function<bool(const QDate&)>;

    OperationDateQuestion(OperationRun& run, DateDialogTag tag, QDate proposed,
                          AssetDateCheck assetCheck = {});

    DateDialogTag tag() const { return m_tag; }
    UserMessages& messages() const;
    DateDialogLook look() const { return DateDialogLookOf(m_tag); }
    QDate proposed() const { return m_proposed; }
    // Plan determination and correction: what the date should precede, with the last
    // operation date of the assets; empty for the other tags.
    QString lastOperationNote(const QList<qint64>& assets) const;

    // The date chosen (and, for a change of place, whether the protocol is printed). True
    // when it is accepted: it becomes the operation date and the last operation date.
    bool Confirm(const QDate& date, bool printProtocol = false);
    void Cancel();

    bool confirmed() const { return m_confirmed; }
    QDate date() const { return m_date; }
    bool printProtocol() const { return m_printProtocol; }

private:
    OperationRun& m_run;
    DateDialogTag m_tag;
    QDate m_proposed;
    AssetDateCheck m_assetCheck;
    QDate m_date;
    bool m_printProtocol = false;
    bool m_confirmed = false;
};

} // namespace vorn

#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace vorn {

class Database;
struct Workplace;

// Texts of closing and reopening months.
inline const QString kPreviousYearNotClosed =
    QStringLiteral("Ostatni miesiąc poprzedniego roku obrachunkowego nie został zamknięty.");
inline const QString kNextYearNotOpened =
    QStringLiteral("Pierwszy miesiąc kolejnego roku obrachunkowego nie został otwarty.");
inline const QString kMonthClosed = QStringLiteral("Wybrany miesiąc został zamknięty.");
inline const QString kNotFirstOpenMonth =
    QStringLiteral("Nie jest to pierwszy niezamknięty miesiąc.");
inline const QString kOthersChangeData = QStringLiteral("Inni użytkownicy zmieniają dane.");
inline const QString kAnotherUserCloses =
    QStringLiteral("Inny użytkownik zamyka miesiąc. Spróbuj później.");
inline const QString kCloseMonthQuestion = QStringLiteral("Czy chcesz zamknąć wybrany miesiąc?");
inline const QString kReopenQuestion = QStringLiteral("Czy otworzyć ostatni zamknięty miesiąc?");
inline const QString kWriteOffsOpen =
    QStringLiteral("Nie wszystkie operacje zaplanowane na ten miesiąc\r\nzostały dokonane.");
inline const QString kClosingCheckError =
    QStringLiteral("Błąd sprawdzenia warunków zamknięcia miesiąca.");

// The right of closing and reopening months.
constexpr int kCloseMonthRight = 72;

// A calendar month of the working year as the closing window lists it.
struct ClosingMonth
{
    int year = 0;  // Rok
    int month = 0; // Miesiac
    bool closed = false;
    QDate firstDay() const { return QDate(year, month, 1); }
    QDate lastDay() const { return firstDay().addMonths(1).addDays(-1); }
    QString closedFlag() const { return closed ? QStringLiteral("T") : QStringLiteral("N"); }
};

// "Styczeń" .. "Grudzień".
QString MonthName(int month);

// The months of the year from its start month to its end month; a month is closed when its
// first day is not later than the closed-to date.
QList<ClosingMonth> MonthsToClose(const QDate& start, const QDate& end, const QDate& closedTo);

// True when no write-off planned for the period of the working year is still to be made
// (assets sold or liquidated are not waited for). Otherwise tells so (or that the check
// failed) and releases every lock of the user.
bool PlannedWriteOffsDone(Workplace& place, int period);

// Closing months of the firm, one at a time and in order, and reopening the last one closed.
// The closed-to date is one for the whole firm, written to every fiscal year; while a closing
// is open its user holds the month-closing lock, so only one user closes at a time, and the
// closing itself is refused while anybody else holds an operation lock. Every lock of the
// user is released when the closing ends.
//
//     MonthClosing closing(place);
//     if (!closing.Begin())                   // right 72, previous year, the closing lock
//         return;
//     closing.Close(closing.firstOpen());     // or ReopenLast()
class MonthClosing
{
public:
    explicit MonthClosing(Workplace& place);
    ~MonthClosing();
    MonthClosing(const MonthClosing&) = delete;
    MonthClosing& operator=(const MonthClosing&) = delete;

    // The right, a closed previous year and the month-closing lock. False when refused (told).
    bool Begin();

    const QList<ClosingMonth>& months() const { return m_months; }
    // The first month not closed; -1 when every month is.
    int firstOpen() const;
    // The last closed month; -1 when none is.
    int lastClosed() const;
    QDate closedTo() const { return m_closedTo; }

    // Closes the month at the index, which must be the first one open, after the question.
    bool Close(int index);
    // Reopens the last closed month after the question.
    bool ReopenLast();
    // The users who hold operation locks besides the month-closing lock.
    QStringList LockHolders() const;
    // False once the closing has ended (closed, reopened or refused): its locks are released.
    bool open() const { return m_holdsLock; }

private:
    void load();
    bool othersWorking() const;
    bool nextYearClosed() const;
    bool writeClosedTo(const QDate& date, bool closing);
    void finish();

    Workplace& m_place;
    QList<ClosingMonth> m_months;
    QDate m_closedTo;
    bool m_holdsLock = false;
};

// The hidden key sequence of the closing window that shows or hides its reopening button:
// "K72PM", letters in either case. Ctrl empties what was typed; a match empties it too.
class ReopenKeys
{
public:
    void Clear() { m_typed.clear(); }
    // True when the character completes the sequence.
    bool Type(QChar c);

private:
    QString m_typed;
};

} // namespace vorn

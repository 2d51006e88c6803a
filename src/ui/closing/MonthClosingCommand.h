#pragma once

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Zamknięcie miesiąca": the checks and the closing lock, then "ZAMYKANIE MIESIĘCY". True
// when a month was closed or reopened; the place's year then holds the new closed-to date.
bool RunMonthClosing(Workplace& place, QWidget* parent);

// Binds the main window's "Zamknięcie miesiąca"; the session's working year follows the
// closed-to date.
void BindMonthClosingCommand(TfrmMainST& window, Session& session);

} // namespace vorn

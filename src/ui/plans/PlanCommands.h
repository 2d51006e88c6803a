#pragma once

#include <QList>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Wyznaczenie planu amortyzacji": the checks of the marked assets (or the current one), the
// date "WYZNACZENIE PLANÓW", then "PLANY ROCZNE - [WYZNACZANIE]". True when a plan was saved.
bool RunPlanDetermination(Workplace& place, qint64 current, const QList<qint64>& marked,
                          QWidget* parent);
// "Korekta planu amortyzacji": the same with the date "KOREKTA PLANÓW" and the window in
// correction mode.
bool RunPlanCorrection(Workplace& place, qint64 current, const QList<qint64>& marked,
                       QWidget* parent);

// Binds the two plan commands of the main window to the active asset browser.
void BindPlanCommands(TfrmMainST& window, Session& session);

} // namespace vorn

#pragma once

namespace vorn {

// The firm rights of the operations on assets, one each; the main window's commands, the
// asset browser's pop-up menu and the operations themselves ask for these.
namespace OperationRight {
constexpr int Acceptance = 11;     // "Przyjęcie środka do programu"
constexpr int Plan = 12;           // "Wyznaczenie planu amortyzacji"
constexpr int PlanCorrection = 13; // "Korekta planu amortyzacji"
constexpr int WriteOff = 14;       // "Umorzenie miesięczne"
constexpr int Revaluation = 15;    // "Aktualizacja wartości"
constexpr int ValueChange = 16;    // "Zmiana wartości początkowej"
constexpr int Liquidation = 17;    // "Likwidacja środka"
constexpr int Sale = 18;           // "Sprzedaż środka"
constexpr int PlaceChange = 19;    // "Zmiana miejsca użytkowania"
} // namespace OperationRight

} // namespace vorn

#pragma once

#include "postings/NumberingParameters.h"
#include "store/Workplace.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace vorn {

// "PARAMETRY NUMERACJI DOKUMENTÓW": one tab per kind of document with its first number,
// mask and numbering; the orders' tab also says when an accounting order is offered. The
// save, its checks and the renumbering are NumberingParameters'; a refusal keeps the dialog
// open on the tab and field at fault.
class TfrmEditSymbole : public QDialog
{
    Q_OBJECT
public:
    TfrmEditSymbole(const Workplace& workplace, QWidget* parent = nullptr);

    struct KindControls
    {
        QWidget* page = nullptr;
        QLineEdit* start = nullptr;
        QLineEdit* mask = nullptr;
        QToolButton* maskButton = nullptr;
        QRadioButton* manual = nullptr;
        QRadioButton* automatic = nullptr;
        QGroupBox* periodGroup = nullptr;
        QRadioButton* monthly = nullptr;
        QRadioButton* cumulative = nullptr;
        QCheckBox* always = nullptr; // "PK" only
        QCheckBox* ask = nullptr;    // "PK" only
    };
    KindControls controls(const QString& kind) const { return m_controls.value(kind); }
    QTabWidget* tabs() const { return m_tabs; }

    // The mask editor; tests answer it themselves.
    std::function<QString(const QString& mask, int maxLength)> editMask;

    void confirm();
    // Always asks "Niezapisane dane. Czy chcesz kontynuować wyjście?" first.
    void reject() override;
    // The order flags as saved; set once the dialog was confirmed.
    const OrderOfferFlags& savedFlags() const { return m_flags; }

private:
    QWidget* makePage(const QString& kind, bool orders);
    void showRecords();
    void updateStates();
    QList<NumberingRecord> editedRecords() const;
    void focusRefusal(const NumberingRefusal& refusal);

    Workplace m_workplace;
    NumberingParameters m_parameters;
    QTabWidget* m_tabs;
    QMap<QString, KindControls> m_controls;
    OrderOfferFlags m_flags;
};

} // namespace vorn

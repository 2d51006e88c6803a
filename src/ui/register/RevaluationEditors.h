#pragma once

#include "register/RevaluationTables.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vorn {

class DateField;
class UserMessages;

// What the three editors of the index tables share: "&Zatwierdź" saves through the
// dictionary and a refusal keeps the editor open with the focus on its field; "&Anuluj" asks
// first when something was typed.
class RevaluationEditor : public QDialog
{
    Q_OBJECT
public:
    // The record saved by the confirm; 0 before.
    qint64 savedId() const { return m_saved; }
    void confirm();
    void reject() override;

protected:
    RevaluationEditor(RevaluationTables& tables, UserMessages& messages, const QString& title,
                      bool editing, QWidget* parent);
    // Lays the fields out with the buttons under them; called once by the editor.
    void finish(QLayout* fields, QWidget* first);
    virtual RevaluationSave save() = 0;
    virtual QWidget* fieldOf(RevaluationField field) const = 0;
    virtual QString typed() const = 0;

    RevaluationTables& m_tables;
    UserMessages& m_messages;

private:
    qint64 m_saved = 0;
    QString m_original;
};

// "TABELA AKTUALIZACJI": the name of a new table (id 0) or a new name of one.
class TfrmEdTabeliAkt : public RevaluationEditor
{
    Q_OBJECT
public:
    TfrmEdTabeliAkt(RevaluationTables& tables, qint64 id, const QString& name,
                    UserMessages& messages, QWidget* parent = nullptr);
    QLineEdit* nameEdit() const { return edtNazwa; }

private:
    RevaluationSave save() override;
    QWidget* fieldOf(RevaluationField field) const override;
    QString typed() const override;

    qint64 m_id;
    QLineEdit* edtNazwa;
};

// "PRZEDZIAŁ AKTUALIZACJI": the first and the last day of a period of purchase dates.
class TfrmEdPrzedzialuAkt : public RevaluationEditor
{
    Q_OBJECT
public:
    TfrmEdPrzedzialuAkt(RevaluationTables& tables, const PeriodDraft& draft, UserMessages& messages,
                        QWidget* parent = nullptr);
    DateField* startField() const { return detPoczatek; }
    DateField* endField() const { return detKoniec; }

private:
    RevaluationSave save() override;
    QWidget* fieldOf(RevaluationField field) const override;
    QString typed() const override;

    PeriodDraft m_draft;
    DateField* detPoczatek;
    DateField* detKoniec;
};

// "WSPÓŁCZYNNIK AKTUALIZACJI": a classification symbol, chosen from the classification
// window, and its coefficient.
class TfrmEdWspAkt : public RevaluationEditor
{
    Q_OBJECT
public:
    // Opens the classification window on the symbol given; the symbol chosen, if any.
    using SymbolChooser = std::function<std::optional<QString>(const QString& current)>;

    TfrmEdWspAkt(RevaluationTables& tables, const CoefficientDraft& draft, UserMessages& messages,
                 SymbolChooser chooser, QWidget* parent = nullptr);
    QLineEdit* symbolEdit() const { return edtKrst; }
    QLineEdit* coefficientEdit() const { return edtWspolcz; }
    QPushButton* chooseButton() const { return btnKrst; }
    void chooseSymbol();

private:
    RevaluationSave save() override;
    QWidget* fieldOf(RevaluationField field) const override;
    QString typed() const override;

    CoefficientDraft m_draft;
    SymbolChooser m_chooser;
    QLineEdit* edtKrst;
    QPushButton* btnKrst;
    QLineEdit* edtWspolcz;
};

} // namespace vorn

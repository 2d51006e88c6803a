#pragma once

#include <QAbstractTableModel>
#include <QDialog>

class QTableView;

namespace vorn {

class MarkedAcceptance;

// The marked assets being accepted, one row each with its document number; the number is
// typed only with manual numbering, and only in rows that get a document.
class AcceptanceRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit AcceptanceRowsModel(MarkedAcceptance& acceptance, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void reload();

private:
    MarkedAcceptance& m_acceptance;
};

// "PRZYJĘCIE ŚRODKÓW DO PROGRAMU": the marked assets accepted on the date chosen before.
class TfrmPrzyjecieZazn : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("PRZYJĘCIE ŚRODKÓW DO PROGRAMU");

    TfrmPrzyjecieZazn(MarkedAcceptance& acceptance, QWidget* parent = nullptr);

    void confirm();
    QTableView* grid() const { return grdSrodki; }
    AcceptanceRowsModel* model() const { return m_model; }

private:
    MarkedAcceptance& m_acceptance;
    AcceptanceRowsModel* m_model;
    QTableView* grdSrodki;
};

} // namespace vorn

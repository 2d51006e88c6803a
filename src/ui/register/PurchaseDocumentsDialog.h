#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vorn {

class AssetCard;
class UserMessages;

// "DOWÓD ZAKUPU": the number and remarks of one purchase document.
class TfrmDowodZakupu : public QDialog
{
    Q_OBJECT

public:
    TfrmDowodZakupu(const QString& number, const QString& remarks, UserMessages& messages,
                    QWidget* parent = nullptr);
    QString number() const;
    QString remarks() const;
    // Checks the number before closing: refusals come from the caller (the card).
    void setConfirm(std::function<std::optional<QString>(const QString&, const QString&)> confirm)
    {
        m_confirm = std::move(confirm);
    }

    void reject() override;

private:
    void confirm();

    UserMessages& m_messages;
    QLineEdit* edtNumer;
    QLineEdit* edtUwagi;
    QString m_number;
    QString m_remarks;
    std::function<std::optional<QString>(const QString&, const QString&)> m_confirm;
};

// "WYBÓR NUMERU DOWODU ZAKUPU": the purchase documents of the card's asset. "Wy&bierz"
// puts the chosen number on the card; the documents are saved with the card.
class TfrmWyborDowodu : public QDialog
{
    Q_OBJECT

public:
    TfrmWyborDowodu(AssetCard& card, UserMessages& messages, QWidget* parent = nullptr);

    QListWidget* list() const { return lstDowody; }

private:
    void fill(int current);
    void newDocument();
    void editDocument();
    void removeDocument();
    void choose();

    AssetCard& m_card;
    UserMessages& m_messages;
    QListWidget* lstDowody;
    QPushButton* btnWybierz;
    QPushButton* btnEdycja;
    QPushButton* btnUsun;
};

} // namespace vorn

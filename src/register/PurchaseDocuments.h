#pragma once

#include "store/RowSet.h"

#include <QString>
#include <optional>

namespace vorn {

class Database;

namespace purchasetext {
inline const QString kListCaption = QStringLiteral("WYBÓR NUMERU DOWODU ZAKUPU");
inline const QString kEditorCaption = QStringLiteral("DOWÓD ZAKUPU");
inline const QString kAssetNamePrefix = QStringLiteral("Nazwa środka :  ");
inline const QString kNumberMissing = QStringLiteral("Brak numeru dowodu.");
inline const QString kLeaveQuestion =
    QStringLiteral("Niezapisane dane. Czy chcesz kontynuować wyjście ?");
inline const QString kDeleteQuestion = QStringLiteral("Czy chcesz usunąć wybrany numer ?");
} // namespace purchasetext

// The purchase documents of one asset (F00018ST), edited from its card and saved with it. A
// new document takes the identifier one above the highest of the table and of the documents
// added since; the save gives it its lasting one, above what other workstations have stored
// meanwhile.
class PurchaseDocuments
{
public:
    PurchaseDocuments();

    void load(Database& db, qint64 asset);
    void setAsset(qint64 asset);

    int size() const { return m_rows.size(); }
    const Row& at(int i) const { return m_rows.at(i); }
    // The position of the document with this identifier; -1 when none.
    int indexOfId(qint64 id) const { return m_rows.indexOfId(id); }
    // The first document with this number; -1 when none.
    int indexOfNumber(const QString& number) const;

    // "DOWÓD ZAKUPU" confirmed: an empty number is refused with "Brak numeru dowodu.".
    // The new document's position, or the refusal.
    std::optional<QString> add(Database& db, const QString& number, const QString& remarks,
                               int* index = nullptr);
    std::optional<QString> edit(int i, const QString& number, const QString& remarks);
    void setNumber(int i, const QString& number);
    void remove(int i);
    // A new document for a number typed on the card.
    int append(Database& db, const QString& number);

    RowSet& rowSet() { return m_rows; }
    bool hasChanges() const { return m_rows.hasChanges(); }

private:
    qint64 nextId(Database& db);

    RowSet m_rows;
    qint64 m_asset = 0;
    qint64 m_lastId = 0;
};

} // namespace vorn

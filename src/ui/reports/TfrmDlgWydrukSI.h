#pragma once

#include "reports/InventoryList.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vorn {

class DateField;
class UserMessages;

// A node of a tree with the name the dialog shows.
struct NamedNode
{
    qint64 id = 0;
    QString name;
};

// "SPIS INWENTARYZACYJNY": "Na dzień :" (today at first), "Dla grupy :" and "Dla miejsca
// użytkowania :" with their buttons to the tree window ("Wszystkie": no narrowing), and
// "Uwzględnij podrzędne grupy", "Uwzględnij podrzędne miejsca". "&Zatwierdź" without a day
// tells "Błędna data." and keeps the dialog open.
class TfrmDlgWydrukSI : public QDialog
{
    Q_OBJECT
public:
    // `choose` opens the tree window of groups or places on the node shown and gives the
    // node chosen: none when closed, a node without identifier for the top ("Wszystkie").
    using NodeChooser = std::function<std::optional<std::optional<NamedNode>>(
        TreeKind tree, std::optional<qint64> start, QWidget* parent)>;

    TfrmDlgWydrukSI(UserMessages& messages, NodeChooser choose,
                    const std::optional<NamedNode>& group, const std::optional<NamedNode>& place,
                    QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

    // The day, the nodes and their subtrees as chosen (the browser's sort not included).
    InventoryOptions options() const;
    void confirm();
    void chooseGroup() { chooseNode(TreeKind::Groups); }
    void choosePlace() { chooseNode(TreeKind::Places); }

    DateField* dayField() const { return edDzien; }
    QLineEdit* groupText() const { return edGrupa; }
    QLineEdit* placeText() const { return edMiejsce; }
    QCheckBox* subgroupsBox() const { return cbPodrzedneGrupy; }
    QCheckBox* subplacesBox() const { return cbPodrzedneMiejsca; }

private:
    void chooseNode(TreeKind tree);
    void showNode(TreeKind tree, const std::optional<NamedNode>& node);

    UserMessages& m_messages;
    NodeChooser m_choose;
    std::optional<NamedNode> m_group;
    std::optional<NamedNode> m_place;
    DateField* edDzien;
    QLineEdit* edGrupa;
    QLineEdit* edMiejsce;
    QPushButton* btnGrupa;
    QPushButton* btnMiejsce;
    QCheckBox* cbPodrzedneGrupy;
    QCheckBox* cbPodrzedneMiejsca;
};

} // namespace vorn

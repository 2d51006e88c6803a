#pragma once

#include "store/BitSelect.h"
#include "store/Workplace.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;
class QSplitter;
class QToolButton;

namespace vorn {

class RowListModel;
class TAutoPropertiesStore;
class TDBGridSel;
class TGridColumns;

// "SCHEMATY KSIĘGOWANIA MODUŁU ŚRODKI TRWAŁE": the posting schemes and the lines of the
// current one. Editing mode is a child window of the frame ("Wzorce księgowań"); choosing
// mode is a modal dialog of the order dialog, whose "Wy&bierz" hands back the chosen scheme.
// Both grids mark records; every change goes through SchemeEditing.
class TfrmSchemat : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        Editing,
        Choosing
    };

    TfrmSchemat(const Workplace& workplace, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // The scheme "Wy&bierz" chose.
    std::optional<qint64> chosenScheme() const { return m_chosen; }
    std::optional<qint64> currentScheme() const;
    std::optional<qint64> currentLine() const;
    void selectScheme(qint64 id);

    // Shows a record dialog modally (tests answer it themselves).
    std::function<int(QDialog&)> runDialog = [](QDialog& d) { return d.exec(); };

    void reload();
    void newScheme();
    void editScheme();
    void deleteSchemes();
    void newLine();
    void editLine();
    void deleteLines();
    void choose();
    void closeWindow();
    void reject() override;

    // The grid layouts and the splitter are kept in this file, section "WZORCEKSIEGOWAN".
    void keepLayoutIn(const QString& iniFile);

    TDBGridSel* schemeGrid() const { return grdSchematy; }
    TDBGridSel* lineGrid() const { return grdPozycje; }
    QPushButton* chooseButton() const { return btnWybierz; }
    QPushButton* schemeEditButton() const { return btnEdycja; }
    QPushButton* schemeDeleteButton() const { return btnUsun; }
    QPushButton* lineNewButton() const { return btnNowyPoz; }
    QPushButton* lineEditButton() const { return btnEdycjaPoz; }
    QPushButton* lineDeleteButton() const { return btnUsunPoz; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void reloadLines(std::optional<qint64> keep = std::nullopt);
    void updateButtons();
    // The marked records, or else the current one.
    QList<qint64> chosen(TBitSelect& marks, std::optional<qint64> current) const;

    Workplace m_workplace;
    Mode m_mode;
    std::optional<qint64> m_chosen;
    TBitSelect m_markedSchemes;
    TBitSelect m_markedLines;
    RowListModel* m_schemes;
    RowListModel* m_lines;
    TDBGridSel* grdSchematy;
    TDBGridSel* grdPozycje;
    QSplitter* m_splitter;
    TGridColumns* m_columns;
    TAutoPropertiesStore* m_layout;
    QPushButton* btnNowy;
    QPushButton* btnEdycja;
    QPushButton* btnUsun;
    QPushButton* btnNowyPoz;
    QPushButton* btnEdycjaPoz;
    QPushButton* btnUsunPoz;
    QPushButton* btnWybierz;
    QPushButton* btnZamknij;
};

} // namespace vorn

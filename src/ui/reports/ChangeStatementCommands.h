#pragma once

#include "depreciation/KindParameters.h"
#include "ui/register/RegisterWindowEnv.h"
#include "ui/register/TfrmDlgGrupyRodzaje.h"

#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace vorn {

class TfrmMainST;
class TV2Preview1;

// "Zestawienie zmian wartoś&ci" ("zmianyWartosciB", "zmianyWartosciP") and "Zestawienie zmian
// umorz&enia" ("zmianyUmorzeniaB", "zmianyUmorzeniaP") of the main window: the choice of a
// group or a kind in "WYBÓR GRUPY LUB RODZAJU ŚRODKÓW", then the statement of the working
// fiscal year in the preview; "Brak środków trwałych we wskazanych grupach." instead of an
// empty one, "Błąd podczas tworzenia zestawienia." for any failure on the way.
class ChangeStatementCommands : public QObject
{
    Q_OBJECT
public:
    // `env` gives the firm, the messages and the user's dialog profile of the session.
    ChangeStatementCommands(TfrmMainST& window, std::function<RegisterWindowEnv()> env);

    // The statement in the preview; nullptr when nothing was shown.
    TV2Preview1* printValueChanges(Kind kind);
    TV2Preview1* printDepreciationChanges(Kind kind);

    // The choice of the node; by default the dialog.
    std::function<std::optional<GroupOrKindChoice>(const RegisterWindowEnv&, QWidget*)> chooseNode;

private:
    TV2Preview1* print(Kind kind, bool value);

    TfrmMainST& m_window;
    std::function<RegisterWindowEnv()> m_env;
};

} // namespace vorn

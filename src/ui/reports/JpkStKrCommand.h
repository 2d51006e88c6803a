#pragma once

namespace vorn {

class Session;
class TfrmMainST;

// Binds the main window's "Eksport JPK_ST_KR" (Zestawienia): the dialog over the session's
// firm, its identity and its fiscal years.
void BindJpkStKrCommand(TfrmMainST& window, Session& session);

} // namespace vorn

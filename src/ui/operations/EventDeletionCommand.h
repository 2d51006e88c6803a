#pragma once

namespace vorn {

class EventsBrowserCommand;
class Session;
class TfrmMainST;

// "Usuń" of the events browser: the marked events, or the current one without marks, deleted
// through the deletion service while the periodic refresh waits, with the progress box over
// marked events; the events deleted lose their marks and every window is read again.
void BindEventDeletion(EventsBrowserCommand& events, TfrmMainST& window, Session& session);

} // namespace vorn

#pragma once

class Dialogs;
class QWebEngineProfile;

namespace downloads {

// Files the panes' pages offer are saved where the user says (the downloads folder by default, under the
// server's name), with a progress window that can cancel, and a message at the end.
void Handle(QWebEngineProfile& profile, Dialogs& dialogs);

} // namespace downloads

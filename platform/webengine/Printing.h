#pragma once

class Dialogs;
class QWebEngineView;

namespace printing {

// Prints the view's page: through the system print dialog, or, where the system has no printer, to a PDF
// file the user names. Failures are reported in a message.
void Print(QWebEngineView& view, Dialogs& dialogs);

} // namespace printing

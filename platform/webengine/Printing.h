#pragma once

#include <functional>

class Dialogs;
class QWebEngineView;

namespace printing {

// Prints the view's page: through the system print dialog, or, where the system has no printer, to a PDF
// file the user names. Failures are reported in a message. `done` runs once the print is over, whichever way,
// also when the view goes before the print ends (unless its page went first).
void Print(QWebEngineView& view, Dialogs& dialogs, std::function<void()> done);

} // namespace printing

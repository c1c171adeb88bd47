#pragma once

class QCoreApplication;

// Qt's own texts — standard buttons, file and print dialogs, the browser engine's built-in pages and messages
// — in Simplified Chinese whatever the system's locale, like the rest of the program. Call once the
// application object exists and before the browser engine starts. Returns how many translation catalogues
// were found (the system's Qt translations package provides them).
int UseChineseForQtTexts(QCoreApplication& app);

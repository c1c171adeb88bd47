#pragma once

#include <QString>

class QWidget;

// The two boxes the program shows: the simple message dialog and the framework's error box.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Caption "考试软件", no icon, one OK button (default and escape), modal, centred on the screen.
    virtual void ShowMessage(const QString& text) = 0;
    // Caption "考试软件", stop icon, one OK button; `text` already carries the closing period.
    virtual void ShowError(const QString& text) = 0;
};

class QtDialogs final : public Dialogs {
public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
};

// The application title, caption of every box.
QString ApplicationTitle();

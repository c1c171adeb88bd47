#pragma once

#include "platform/widgets/Dialogs.h"

class EngineContext;

namespace e2e {

// The engine context lives as long as the test program (its profile cannot be made twice in one process);
// the pages' questions go to the dialogs of the test that is running.
class DialogsOfTheTest final : public Dialogs {
public:
    Dialogs* test = nullptr;

    void ShowMessage(const QString& text) override { test->ShowMessage(text); }
    void ShowError(const QString& text) override { test->ShowError(text); }
    bool AskYesNo(const QString& text) override { return test->AskYesNo(text); }
    bool AskRetry(QWidget* owner, const QString& text) override { return test->AskRetry(owner, text); }
    void Alert(QWidget* owner, const QString& text, bool* stop) override { test->Alert(owner, text, stop); }
    bool Confirm(QWidget* owner, const QString& text, bool* stop) override {
        return test->Confirm(owner, text, stop);
    }
    std::optional<QString> Prompt(QWidget* owner, const QString& text, const QString& value,
                                  bool* stop) override {
        return test->Prompt(owner, text, value, stop);
    }
    std::optional<Credentials> AskCredentials(QWidget* owner, const QString& text) override {
        return test->AskCredentials(owner, text);
    }
    QString AskSaveFileName(QWidget* owner, const QString& suggestedPath, const QString& filter) override {
        return test->AskSaveFileName(owner, suggestedPath, filter);
    }
    bool AskPrinter(QWidget* owner, QPrinter& printer) override { return test->AskPrinter(owner, printer); }
};

// Both made by the test program's main().
DialogsOfTheTest& PageDialogs();
EngineContext& Engine();

} // namespace e2e

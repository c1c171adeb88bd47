#include "platform/webengine/HeldDialogs.h"

#include "platform/webengine/EngineHold.h"

void HeldDialogs::ShowMessage(const QString& text) {
    const EngineHold hold;
    dialogs_.ShowMessage(text);
}

void HeldDialogs::ShowError(const QString& text) {
    const EngineHold hold;
    dialogs_.ShowError(text);
}

bool HeldDialogs::AskYesNo(const QString& text) {
    const EngineHold hold;
    return dialogs_.AskYesNo(text);
}

bool HeldDialogs::AskRetry(QWidget* owner, const QString& text) {
    const EngineHold hold;
    return dialogs_.AskRetry(owner, text);
}

void HeldDialogs::Alert(QWidget* owner, const QString& text, bool* stop) {
    const EngineHold hold;
    dialogs_.Alert(owner, text, stop);
}

bool HeldDialogs::Confirm(QWidget* owner, const QString& text, bool* stop) {
    const EngineHold hold;
    return dialogs_.Confirm(owner, text, stop);
}

std::optional<QString> HeldDialogs::Prompt(QWidget* owner, const QString& text, const QString& value,
                                           bool* stop) {
    const EngineHold hold;
    return dialogs_.Prompt(owner, text, value, stop);
}

std::optional<Dialogs::Credentials> HeldDialogs::AskCredentials(QWidget* owner, const QString& text) {
    const EngineHold hold;
    return dialogs_.AskCredentials(owner, text);
}

QString HeldDialogs::AskSaveFileName(QWidget* owner, const QString& suggestedPath, const QString& filter) {
    const EngineHold hold;
    return dialogs_.AskSaveFileName(owner, suggestedPath, filter);
}

bool HeldDialogs::AskPrinter(QWidget* owner, QPrinter& printer) {
    const EngineHold hold;
    return dialogs_.AskPrinter(owner, printer);
}

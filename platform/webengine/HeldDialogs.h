#pragma once

#include "platform/widgets/Dialogs.h"

// The dialogs the engine's pages and files are answered with: each box counts as holding up the engine
// for as long as it is open (see EngineHold), whichever of the engine's calls opened it.
class HeldDialogs final : public Dialogs {
public:
    explicit HeldDialogs(Dialogs& dialogs) : dialogs_(dialogs) {}

    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool AskRetry(QWidget* owner, const QString& text) override;
    void Alert(QWidget* owner, const QString& text, bool* stop) override;
    bool Confirm(QWidget* owner, const QString& text, bool* stop) override;
    std::optional<QString> Prompt(QWidget* owner, const QString& text, const QString& value,
                                  bool* stop) override;
    std::optional<Credentials> AskCredentials(QWidget* owner, const QString& text) override;
    QString AskSaveFileName(QWidget* owner, const QString& suggestedPath, const QString& filter) override;
    bool AskPrinter(QWidget* owner, QPrinter& printer) override;

private:
    Dialogs& dialogs_;
};

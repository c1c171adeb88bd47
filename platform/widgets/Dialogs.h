#pragma once

#include <QString>
#include <optional>

class QPrinter;
class QWidget;

// Every box and question the program puts to the user, behind one seam so that tests can answer them.
class Dialogs {
public:
    struct Credentials {
        QString user;
        QString password;
    };

    virtual ~Dialogs() = default;
    // Caption "考试软件", no icon, one OK button (default and escape), modal, centred on the screen.
    virtual void ShowMessage(const QString& text) = 0;
    // Caption "考试软件", stop icon, one OK button; `text` already carries the closing period.
    virtual void ShowError(const QString& text) = 0;
    // A question about the program itself, placed like the messages, with 是 and 否 (否 the default and the
    // escape: nothing happens unless the user says so); true for 是.
    virtual bool AskYesNo(const QString& text) = 0;
    // Something that failed and may be tried again, modal over `owner`'s window: 重试 or 取消 (the escape);
    // true for 重试.
    virtual bool AskRetry(QWidget* owner, const QString& text) = 0;

    // Questions a page asks through the browser panes, modal over `owner`'s window alone, captioned like the
    // messages. With `stop`, the box offers "阻止此页面创建更多对话框" and tells there whether it was ticked.
    virtual void Alert(QWidget* owner, const QString& text, bool* stop) = 0;
    virtual bool Confirm(QWidget* owner, const QString& text, bool* stop) = 0;
    // Empty when the user cancelled.
    virtual std::optional<QString> Prompt(QWidget* owner, const QString& text, const QString& value,
                                          bool* stop) = 0;
    // User name and password for `text` (which names the site and realm); empty when cancelled.
    virtual std::optional<Credentials> AskCredentials(QWidget* owner, const QString& text) = 0;
    // A file to save to, starting from `suggestedPath`; the user confirms replacing an existing file. Empty
    // when cancelled.
    virtual QString AskSaveFileName(QWidget* owner, const QString& suggestedPath, const QString& filter) = 0;
    // Lets the user set up `printer`; false when cancelled.
    virtual bool AskPrinter(QWidget* owner, QPrinter& printer) = 0;
};

class QtDialogs final : public Dialogs {
public:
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
};

// The application title, caption of every box.
QString ApplicationTitle();

#pragma once

#include "platform/basics/HttpClient.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/SystemCalls.h"
#include "platform/widgets/WebBrowser.h"

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// Everything the program does to the outside world, in the order it happened, as one readable list.
struct EventLog {
    QStringList entries;
    void Add(const QString& entry) { entries << entry; }
};

// System calls that record instead of acting; the clock is set by the test.
class RecordingSystemCalls final : public SystemCalls {
public:
    explicit RecordingSystemCalls(EventLog& log) : log_(log) {}

    QRect desktop{0, 0, 1920, 1080};
    QDateTime now{QDate(2026, 12, 1), QTime(9, 0, 0)};
    std::string currentDirectory = "/tmp";

    QRect DesktopRect() override { return desktop; }
    void AnimateHideToCentre(QWidget& window, int milliseconds) override;
    void ExitProcess(int code) override;
    // Whether StartHidden finds the program.
    bool programsStart = true;
    bool StartHidden(const AnsiString& commandLine) override {
        log_.Add(QStringLiteral("start ") + ansi::ToWide(commandLine) +
                 (programsStart ? QString() : QStringLiteral(" failed")));
        return programsStart;
    }
    void ShellOpen(const AnsiString& target) override {
        log_.Add(QStringLiteral("open ") + ansi::ToWide(target));
    }
    QDateTime Now() override { return now; }
    AnsiString CurrentDirectory() override { return currentDirectory; }

private:
    EventLog& log_;
};

// Boxes that record their text; an optional hook runs while the "box" is open (the event loop would run).
// Questions get the answers the test set beforehand.
class RecordingDialogs final : public Dialogs {
public:
    explicit RecordingDialogs(EventLog& log) : log_(log) {}
    std::function<void()> whileOpen;
    bool confirmAnswer = true;
    bool yesNoAnswer = true;
    bool retryAnswer = false;
    bool stopAnswer = false; // whether the user ticks a box's offer to stop the page's boxes
    std::optional<QString> promptAnswer;
    std::optional<Credentials> credentials;
    QString saveFileName;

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
    EventLog& log_;
};

// An HTTP client with scripted answers: each Get takes the next answer (a body, or an exception message).
class FakeHttpClient final : public HttpClient {
public:
    struct Answer {
        bool ok = true;
        std::string text; // body, or failure message
    };
    explicit FakeHttpClient(EventLog& log) : log_(log) {}

    std::deque<Answer> answers;
    std::function<void()> duringRequest;

    std::string Get(const std::string& url) override;

private:
    EventLog& log_;
};

// The scriptable browser backend: records loads, lets the test play the page (clicks, finished loads).
class FakeWebBackend final : public WebBrowserBackend {
public:
    FakeWebBackend(WebBrowserHost& pane, EventLog& log);

    QWidget* View() override { return view_; }
    void Load(const QUrl& url) override;
    bool HasBody() const override { return hasBody; }
    void SetBodyScroll(const QString& value) override;

    // The page starts a navigation (a link click, a form post, a frame); returns whether it went ahead.
    bool Click(const QString& address);
    // The same, with the engine's own address.
    bool Click(const QUrl& url);
    // The current load finishes.
    void Finish(bool ok = true);

    bool hasBody = true;
    QUrl current;
    std::vector<QUrl> loads;

private:
    QString Name() const;

    WebBrowserHost& pane_;
    EventLog& log_;
    QWidget* view_;
};

// Makes every pane created from here on use a FakeWebBackend recording into `log`.
void UseFakeBrowser(EventLog& log);
FakeWebBackend& FakeOf(WebBrowser& pane);

#pragma once

#include "core/Windows.h"
#include "platform/AnsiText.h"
#include "platform/Form.h"
#include "platform/HttpClient.h"
#include "shell/ui_Index.h"

#include <QDateTime>
#include <QTimer>

// The main window: a full-screen frame around the header, category and content panes of the question bank.
class TForm10 final : public Form {
    Q_OBJECT
public:
    TForm10(Services& services, Windows& windows);

    // Shared state owned here.
    bool LeftPaneRedirect = false;
    bool TopPaneRedirect = false;
    AnsiString ManualUpdateChosen;
    AnsiString SplitterHintShown;
    QDateTime CountdownStart;

    AnsiString ExtractBetween(const AnsiString& source, const AnsiString& startMarker,
                              const AnsiString& endMarker) const;
    // The automatic version check; every failure is silent.
    void CheckForUpdate();
    // Ends the process at once.
    void EndProcess();

    Ui::TForm10 ui;
    QTimer Timer1;
    HttpClient& IdHTTP1() { return *IdHTTP1_; }

    // Handlers, public so that the menu, the splitter and tests reach them alike.
    void N3Click();
    void N7Click();
    void N11Click();
    void N12Click();
    void N4Click();
    void N15Click();
    void N16Click();
    void N17Click();
    void Button2Click();
    void Splitter3Moved();
    void Timer1Timer();
    void WebBrowser1BeforeNavigate2(const QString& url, bool* cancel);
    void WebBrowser2BeforeNavigate2(const QString& url, bool* cancel);
    void WebBrowser7BeforeNavigate2(const QString& url, bool* cancel);
    void WebBrowser1DocumentComplete(const QString& url);
    void WebBrowser2DocumentComplete(const QString& url);
    void WebBrowser7DocumentComplete(const QString& url);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void FormCreate();
    AnsiString PaneQuery() const;
    static void RemoveScrollBars(WebBrowser& pane);

    Windows& windows_;
    std::unique_ptr<HttpClient> IdHTTP1_;
    int splitterLeft_ = 0;
};

#pragma once

#include "core/Windows.h"
#include "platform/basics/AnsiText.h"
#include "platform/widgets/Form.h"

#include "platform/basics/HttpClient.h"
#include <memory>

#include <QDateTime>
#include <QTimer>

class WebBrowser;
namespace Ui {
class TForm10;
}

// The main window: a full-screen frame around the header, category and content panes of the question bank.
class TForm10 final : public Form {
    Q_OBJECT
public:
    TForm10(Services& services, Windows& windows);
    ~TForm10() override;

    // "是" once the splitter hint was shown.
    AnsiString SplitterHintShown;
    // When the window was last shown: the countdown to the second version check runs from here.
    QDateTime CountdownStart;

    // The automatic version check; every failure is silent.
    void CheckForUpdate();
    // Ends the process at once.
    void EndProcess();

    QTimer Timer1;
    HttpClient& IdHTTP1() { return *IdHTTP1_; }

    // Handlers, public so that the menu, the splitter and tests reach them alike.
    void N3Click();      // 区域空间 → 扩展区域 → 隐藏标题导航条
    void N7Click();      // 区域空间 → 恢复区域 → 显示标题栏
    void N11Click();     // 区域空间 → 扩展区域 → 全部隐藏
    void N12Click();     // 区域空间 → 恢复区域 → 全部显示
    void N4Click();      // 更新升级 → 更新
    void N15Click();     // 联系我们 → 关于软件
    void N16Click();     // 联系我们 → 加盟我们
    void N17Click();     // 联系我们 → 代理产品
    void Button2Click(); // the title-area button beneath the header pane: the login window
    void Splitter3Moved();
    void Timer1Timer();
    void WebBrowser1BeforeNavigate2(const QString& url, bool* cancel);
    void WebBrowser2BeforeNavigate2(const QString& url, bool* cancel);
    void WebBrowser1DocumentComplete(const QString& url);
    void WebBrowser2DocumentComplete(const QString& url);

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    // Tab goes through the panes in their on-screen order, then to the title-area button.
    bool focusNextPrevChild(bool next) override;

private:
    std::unique_ptr<Ui::TForm10> ui_;
    void FormCreate();
    AnsiString PaneQuery() const;
    static void RemoveScrollBars(WebBrowser& pane);
    // The keyboard's ways round the window: F6 and Shift+F6 from pane to pane, F10 to the menu.
    void BindKeys();
    std::vector<QWidget*> Panes() const;
    void MoveToPane(bool forward);

    Windows& windows_;
    std::unique_ptr<HttpClient> IdHTTP1_;
    bool checking_ = false;
    bool askingToClose_ = false;
    int splitterLeft_ = 0;
};

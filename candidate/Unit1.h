#pragma once

#include "candidate/ui_Unit1.h"
#include "core/Windows.h"
#include "platform/Form.h"
#include "platform/HttpClient.h"

// The login window: shows the server's login page and, when the page signals a successful login, reloads the
// main window's panes for the logged-in candidate.
class TForm1 final : public Form {
    Q_OBJECT
public:
    TForm1(Services& services, Windows& windows);

    Ui::TForm1 ui;

    void WebBrowser1BeforeNavigate2(const QString& url, bool* cancel);

protected:
    void FormShow() override;

private:
    Windows& windows_;
    std::unique_ptr<HttpClient> IdHTTP1_; // declared by the window, used by no operation
};

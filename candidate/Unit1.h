#pragma once

#include "core/Windows.h"
#include "platform/widgets/Form.h"

#include <memory>

namespace Ui {
class TForm1;
}

// The login window: shows the server's login page and, when the page signals a successful login, reloads the
// main window's panes for the logged-in candidate.
class TForm1 final : public Form {
    Q_OBJECT
public:
    TForm1(Services& services, Windows& windows);
    ~TForm1() override;

    void WebBrowser1BeforeNavigate2(const QString& url, bool* cancel);

protected:
    void PrepareFirstShow() override;
    void FormShow() override;

private:
    std::unique_ptr<Ui::TForm1> ui_;
    Windows& windows_;
};

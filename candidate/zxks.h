#pragma once

#include "candidate/ui_zxks.h"
#include "core/Windows.h"
#include "platform/Form.h"

// The exam-assembly window: shows the server's exam list; choosing an exam reports its number and shows its
// name, and keeps the page where it was.
class Txzks final : public Form {
    Q_OBJECT
public:
    Txzks(Services& services, Windows& windows);

    Ui::Txzks ui;

    void WebBrowser1BeforeNavigate2(const QString& url, bool* cancel);

protected:
    void FormShow() override;

private:
    Windows& windows_;
};

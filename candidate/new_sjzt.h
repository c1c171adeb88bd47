#pragma once

#include "candidate/ui_new_sjzt.h"
#include "platform/Form.h"
#include "platform/HttpClient.h"

// The practice window: created at start-up, opened by no command.
class Tsjzt final : public Form {
    Q_OBJECT
public:
    explicit Tsjzt(Services& services);

    Ui::Tsjzt ui;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    std::unique_ptr<HttpClient> IdHTTP1_; // declared by the window, used by no operation
};

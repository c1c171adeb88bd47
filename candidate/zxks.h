#pragma once

#include "platform/widgets/Form.h"

#include <memory>

namespace Ui {
class Txzks;
}

// The exam-choice window: shows the server's exam list; choosing an exam reports its number and shows its
// name, and keeps the page where it was.
class Txzks final : public Form {
    Q_OBJECT
public:
    explicit Txzks(Services& services);
    ~Txzks() override;

    void WebBrowser1BeforeNavigate2(const QString& url, bool* cancel);

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::Txzks> ui_;
};

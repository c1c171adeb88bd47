#pragma once

#include "core/Windows.h"
#include "platform/widgets/Form.h"

#include "platform/basics/HttpClient.h"
#include <memory>

namespace Ui {
class TForm7;
}

// The update window: the same version comparison as the automatic check, on demand, with a progress bar.
class TForm7 final : public Form {
    Q_OBJECT
public:
    TForm7(Services& services, Windows& windows);
    ~TForm7() override;

    HttpClient& IdHTTP1() { return *IdHTTP1_; }

protected:
    void PrepareFirstShow() override;
    void FormShow() override;

private:
    std::unique_ptr<Ui::TForm7> ui_;
    void Button1Click();
    void IdHTTP1WorkBegin(std::int64_t expectedTotal);
    void IdHTTP1Work(std::int64_t count);

    Windows& windows_;
    std::unique_ptr<HttpClient> IdHTTP1_;
    bool checking_ = false;
};

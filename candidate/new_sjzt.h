#pragma once

#include "platform/widgets/Form.h"

#include <memory>

namespace Ui {
class Tsjzt;
}

// The practice window: created at start-up, opened by no command.
class Tsjzt final : public Form {
    Q_OBJECT
public:
    explicit Tsjzt(Services& services);
    ~Tsjzt() override;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    std::unique_ptr<Ui::Tsjzt> ui_;
};

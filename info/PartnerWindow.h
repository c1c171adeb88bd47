#pragma once

#include "platform/widgets/Form.h"

#include <memory>

namespace Ui {
class PartnerWindow;
}

// The layout both partner-recruitment windows share; they differ only in their texts and design size.
class PartnerWindow : public Form {
    Q_OBJECT
public:
    struct Texts {
        QString caption, line1, line2, line3, line4, line5;
        QSize designSize;
    };

    PartnerWindow(Services& services, const Texts& texts);
    ~PartnerWindow() override;

    void Button1Click();

protected:
    void PrepareFirstShow() override;

    std::unique_ptr<Ui::PartnerWindow> ui_;
};

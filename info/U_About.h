#pragma once

#include "core/Windows.h"
#include "platform/widgets/Form.h"

#include <memory>

namespace Ui {
class TAbout;
}

// The About window: the authorised reseller of this copy, read from the dealer-information file, with the
// web-site line behaving like a hyperlink.
class TAbout final : public Form {
    Q_OBJECT
public:
    TAbout(Services& services, Windows& windows);
    ~TAbout() override;

    void Label7Click();
    void Label7MouseMove();
    void Label7MouseLeave();
    void Button1Click();

protected:
    void PrepareFirstShow() override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitLabelsToText();

    std::unique_ptr<Ui::TAbout> ui_;
    Windows& windows_;
    bool handCursor_ = false;
    bool linkPressed_ = false;
};

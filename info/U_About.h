#pragma once

#include "core/Windows.h"
#include "info/ui_U_About.h"
#include "platform/Form.h"

// The About window: the authorised reseller of this copy, read from the dealer-information file, with the
// web-site line behaving like a hyperlink.
class TAbout final : public Form {
    Q_OBJECT
public:
    TAbout(Services& services, Windows& windows);

    Ui::TAbout ui;

    void Label7Click();
    void Label7MouseMove();
    void Label7MouseLeave();
    void Button1Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Windows& windows_;
    bool handCursor_ = false;
    bool linkPressed_ = false;
};

#include "candidate/Unit1.h"

#include "candidate/ui_Unit1.h"

#include "core/SharedState.h"
#include "markers/Markers.h"
#include "pages/ServerPages.h"
#include "resources/Skin.h"

TForm1::TForm1(Services& services, Windows& windows)
    : Form(services), ui_(std::make_unique<Ui::TForm1>()), windows_(windows) {
    ui_->setupUi(this);
    SetDesignSize({333, 355}, false);
    SetDesignPosition({299, 138});
    Bind(ui_->WebBrowser1, &WebBrowser::BeforeNavigate2, &TForm1::WebBrowser1BeforeNavigate2);
    // The login form is the page's: the keyboard starts there.
    SetFirstFocus(ui_->WebBrowser1);
}

TForm1::~TForm1() = default;

void TForm1::PrepareFirstShow() {
    ui_->Image1->setPixmap(skin::Picture(QStringLiteral(":/pictures/login-banner.jpg")));
}

void TForm1::FormShow() {
    windows_.Shared->LeftPaneRedirect = false;
    ui_->WebBrowser1->Navigate(ansi::ToWide(pages::Address("soft_Login.asp")));
    windows_.Shared->LeftPaneRedirect = true;
}

void TForm1::WebBrowser1BeforeNavigate2(const QString& url, bool* cancel) {
    const AnsiString address = ansi::FromWide(url);
    if (markers::ExtractBetween(address, "wel", "come") != ansi::FromWide(QStringLiteral("登录"))) {
        return;
    }
    windows_.Form10->Hide();
    windows_.Form10->Show();
    *cancel = true;
}

#include "candidate/Unit1.h"

#include "shell/Index.h"
#include "shell/ServerPages.h"

TForm1::TForm1(Services& services, Windows& windows)
    : Form(services), windows_(windows), IdHTTP1_(services.makeHttpClient()) {
    ui.setupUi(this);
    SetDesignSize({333, 355}, false);
    SetDesignPosition({299, 138});
    ui.Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/login-banner.jpg")));
    Bind(ui.WebBrowser1, &WebBrowser::BeforeNavigate2, &TForm1::WebBrowser1BeforeNavigate2);
}

void TForm1::FormShow() {
    windows_.Form10->LeftPaneRedirect = false;
    ui.WebBrowser1->Navigate(ansi::ToWide(pages::Address("soft_Login.asp")));
    windows_.Form10->LeftPaneRedirect = true;
}

void TForm1::WebBrowser1BeforeNavigate2(const QString& url, bool* cancel) {
    const AnsiString address = ansi::FromWide(url);
    if (windows_.Form10->ExtractBetween(address, "wel", "come") != ansi::FromWide(QStringLiteral("登录"))) {
        return;
    }
    windows_.Form10->Hide();
    windows_.Form10->Show();
    *cancel = true;
}

#include "candidate/zxks.h"

#include "core/Markers.h"
#include "platform/Dialogs.h"
#include "shell/Index.h"
#include "shell/ServerPages.h"

Txzks::Txzks(Services& services, Windows& windows) : Form(services), windows_(windows) {
    ui.setupUi(this);
    SetDesignSize({403, 273}, false);
    SetDesignPosition({427, 136});
    ui.Label1->setVisible(false);
    Bind(ui.WebBrowser1, &WebBrowser::BeforeNavigate2, &Txzks::WebBrowser1BeforeNavigate2);
}

void Txzks::FormShow() {
    ui.WebBrowser1->Navigate(ansi::ToWide(pages::Address("soft_scrj.asp")));
}

void Txzks::WebBrowser1BeforeNavigate2(const QString& url, bool* cancel) {
    const AnsiString address = ansi::FromWide(url);
    if (markers::AnsiPos("ksbh", address) == 0) {
        return;
    }
    const TForm10& main = *windows_.Form10;
    services().dialogs.ShowMessage(ansi::ToWide(main.ExtractBetween(address, "ksbh=", "&kaoshi")));
    ui.Label2->setText(ansi::ToWide(main.ExtractBetween(address, "kaoshi=", "&end")));
    ui.Label2
        ->adjustSize(); // a label sizes itself to its text (up to the controls beside it, which cover it)
    *cancel = true;
}

#include "candidate/zxks.h"

#include "candidate/ui_zxks.h"

#include "markers/Markers.h"
#include "pages/ServerPages.h"
#include "platform/widgets/Dialogs.h"

Txzks::Txzks(Services& services) : Form(services), ui_(std::make_unique<Ui::Txzks>()) {
    ui_->setupUi(this);
    SetDesignSize({403, 273}, false);
    SetDesignPosition({427, 136});
    ui_->Label1->setVisible(false);
    Bind(ui_->WebBrowser1, &WebBrowser::BeforeNavigate2, &Txzks::WebBrowser1BeforeNavigate2);
    // The exams are chosen on the page: the keyboard starts there; Enter elsewhere is the button's.
    SetDefaultButton(ui_->Button1);
    SetFirstFocus(ui_->WebBrowser1);
}

Txzks::~Txzks() = default;

void Txzks::FormShow() {
    ui_->WebBrowser1->Navigate(ansi::ToWide(pages::Address("soft_scrj.asp")));
}

void Txzks::WebBrowser1BeforeNavigate2(const QString& url, bool* cancel) {
    const AnsiString address = ansi::FromWide(url);
    if (markers::AnsiPos("ksbh", address) == 0) {
        return;
    }
    services().dialogs.ShowMessage(ansi::ToWide(markers::ExtractBetween(address, "ksbh=", "&kaoshi")));
    ui_->Label2->setText(ansi::ToWide(markers::ExtractBetween(address, "kaoshi=", "&end")));
    ui_->Label2
        ->adjustSize(); // a label sizes itself to its text (up to the controls beside it, which cover it)
    *cancel = true;
}

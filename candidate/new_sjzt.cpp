#include "candidate/new_sjzt.h"

Tsjzt::Tsjzt(Services& services) : Form(services), IdHTTP1_(services.makeHttpClient()) {
    ui.setupUi(this);
    SetDesignSize({727, 592}, false);
    SetStayOnTop();
    SetPosition(Position::MainFormCentre);
}

void Tsjzt::FormShow() {
    ui.WebBrowser1->Navigate(ui.Label1->text());
}

void Tsjzt::FormHide() {
    ui.WebBrowser1->Navigate(QStringLiteral("about:blank"));
}

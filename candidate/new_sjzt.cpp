#include "candidate/new_sjzt.h"

#include "candidate/ui_new_sjzt.h"

Tsjzt::Tsjzt(Services& services) : Form(services), ui_(std::make_unique<Ui::Tsjzt>()) {
    // The frame first: a change of the window's kind restyles every part it already holds.
    SetStayOnTop();
    ui_->setupUi(this);
    SetDesignSize({727, 592}, false);
    SetPosition(Position::MainFormCentre);
}

Tsjzt::~Tsjzt() = default;

void Tsjzt::FormShow() {
    ui_->WebBrowser1->Navigate(ui_->Label1->text());
}

void Tsjzt::FormHide() {
    ui_->WebBrowser1->Navigate(QStringLiteral("about:blank"));
}

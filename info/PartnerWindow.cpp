#include "info/PartnerWindow.h"

#include "info/Pictures.h"

PartnerWindow::PartnerWindow(Services& services, const Texts& texts) : Form(services) {
    ui.setupUi(this);
    SetSystemMenuOnly();
    SetStayOnTop();
    SetPosition(Position::MainFormCentre);
    setWindowTitle(texts.caption);
    SetDesignSize(texts.designSize, true);
    pictures::SetSidePictures(*ui.Image1, *ui.Image2);
    ui.Label1->setText(texts.line1);
    ui.Label2->setText(texts.line2);
    ui.Label3->setText(texts.line3);
    ui.Label4->setText(texts.line4);
    ui.Label5->setText(texts.line5);
    Bind(ui.Button1, &QPushButton::clicked, &PartnerWindow::Button1Click);
}

void PartnerWindow::Button1Click() {
    Close();
}

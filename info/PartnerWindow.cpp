#include "info/PartnerWindow.h"

#include "info/ui_PartnerWindow.h"

#include "info/Pictures.h"
#include "platform/widgets/Accessibility.h"

PartnerWindow::PartnerWindow(Services& services, const Texts& texts)
    : Form(services), ui_(std::make_unique<Ui::PartnerWindow>()) {
    // The frame first: a change of the window's kind restyles every part it already holds.
    SetSystemMenuOnly();
    SetStayOnTop();
    ui_->setupUi(this);
    SetPosition(Position::MainFormCentre);
    setWindowTitle(texts.caption);
    SetDesignSize(texts.designSize, true);
    ui_->Label1->setText(texts.line1);
    ui_->Label2->setText(texts.line2);
    ui_->Label3->setText(texts.line3);
    ui_->Label4->setText(texts.line4);
    ui_->Label5->setText(texts.line5);
    Bind(ui_->Button1, &QPushButton::clicked, &PartnerWindow::Button1Click);
    SetDefaultButton(ui_->Button1);
    // The second line's sentence runs on into the third: read as one, the second line carrying it whole and
    // the third not read again.
    static const QString sentenceEnds = QStringLiteral("。！？：；，、.!?:;");
    if (!texts.line2.isEmpty() && !texts.line3.isEmpty() && !sentenceEnds.contains(texts.line2.back())) {
        ui_->Label2->setAccessibleName(texts.line2 + texts.line3);
        accessibility::MarkCovered(*ui_->Label3);
    }
}

PartnerWindow::~PartnerWindow() = default;

void PartnerWindow::PrepareFirstShow() {
    pictures::SetSidePictures(*ui_->Image1, *ui_->Image2);
    // Each line is as wide as its text, and so is its cream background.
    for (QLabel* label : {ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label5, ui_->Label8}) {
        label->adjustSize();
    }
}

void PartnerWindow::Button1Click() {
    Close();
}

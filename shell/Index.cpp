#include "shell/Index.h"

#include "core/Markers.h"
#include "core/U_DBM.h"
#include "platform/Dialogs.h"
#include "platform/SystemCalls.h"
#include "shell/ServerPages.h"
#include "update/Upgrade.h"

#include <QLoggingCategory>
#include <QTime>

Q_LOGGING_CATEGORY(lcUpdate, "zarnik.update")

TForm10::TForm10(Services& services, Windows& windows)
    : Form(services), windows_(windows), IdHTTP1_(services.makeHttpClient()) {
    ui.setupUi(this);
    ui.Edit4->setVisible(false);
    ui.WebBrowser7->SetBrowserControls(true);
    ui.Panel17->setBackgroundRole(QPalette::Light);
    ui.Splitter2->setSizes({136, width() - 136 - ui.Splitter2->handleWidth()});
    ui.Splitter2->setStretchFactor(0, 0);
    ui.Splitter2->setStretchFactor(1, 1);
    splitterLeft_ = ui.Splitter2->sizes().value(0);
    SetMainForm(true);

    Timer1.setInterval(1000);
    Timer1.start();

    Bind(ui.N3, &QAction::triggered, &TForm10::N3Click);
    Bind(ui.N7, &QAction::triggered, &TForm10::N7Click);
    Bind(ui.N11, &QAction::triggered, &TForm10::N11Click);
    Bind(ui.N12, &QAction::triggered, &TForm10::N12Click);
    Bind(ui.N4, &QAction::triggered, &TForm10::N4Click);
    Bind(ui.N15, &QAction::triggered, &TForm10::N15Click);
    Bind(ui.N16, &QAction::triggered, &TForm10::N16Click);
    Bind(ui.N17, &QAction::triggered, &TForm10::N17Click);
    Bind(ui.Button2, &QPushButton::clicked, &TForm10::Button2Click);
    // The splitter also reports a press and release that moved nothing; only a real move counts.
    connect(ui.Splitter2, &QSplitter::splitterMoved, this, [this] {
        const int left = ui.Splitter2->sizes().value(0);
        if (left == splitterLeft_) {
            return;
        }
        splitterLeft_ = left;
        Guarded([this] { Splitter3Moved(); });
    });
    Bind(&Timer1, &QTimer::timeout, &TForm10::Timer1Timer);
    Bind(ui.WebBrowser1, &WebBrowser::BeforeNavigate2, &TForm10::WebBrowser1BeforeNavigate2);
    Bind(ui.WebBrowser2, &WebBrowser::BeforeNavigate2, &TForm10::WebBrowser2BeforeNavigate2);
    Bind(ui.WebBrowser7, &WebBrowser::BeforeNavigate2, &TForm10::WebBrowser7BeforeNavigate2);
    Bind(ui.WebBrowser1, &WebBrowser::DocumentComplete, &TForm10::WebBrowser1DocumentComplete);
    Bind(ui.WebBrowser2, &WebBrowser::DocumentComplete, &TForm10::WebBrowser2DocumentComplete);
    Bind(ui.WebBrowser7, &WebBrowser::DocumentComplete, &TForm10::WebBrowser7DocumentComplete);

    Guarded([this] { FormCreate(); });
}

void TForm10::FormCreate() {
    // The background lies beneath the panes; it is decoded once the first showing is over, not before it.
    QTimer::singleShot(
        0, this, [this] { ui.Image2->setPixmap(QPixmap(QStringLiteral(":/pictures/background.jpg"))); });
    const QRect desktop = services().sys.DesktopRect();
    // The right and bottom coordinates of the desktop rectangle, as the window's width and height.
    SetOuterGeometry(QRect(0, 0, desktop.x() + desktop.width(), desktop.y() + desktop.height()));
}

AnsiString TForm10::ExtractBetween(const AnsiString& source, const AnsiString& startMarker,
                                   const AnsiString& endMarker) const {
    return markers::ExtractBetween(source, startMarker, endMarker);
}

AnsiString TForm10::PaneQuery() const {
    const TDBM& dbm = *windows_.DBM;
    return pages::PaneQuery(dbm.ReadConfig("kaoshi"), dbm.ReadConfig("ksbh"), dbm.ReadConfig("HZSID"));
}

void TForm10::FormShow() {
    Timer1.stop();
    CountdownStart = services().sys.Now();
    Timer1.start();
    LeftPaneRedirect = false;
    TopPaneRedirect = false;
    ui.WebBrowser1->Navigate(ansi::ToWide(pages::Address("soft_left.asp", PaneQuery())));
    ui.WebBrowser7->Navigate(ansi::ToWide(pages::Address("soft_MyUser.asp", PaneQuery())));
    LeftPaneRedirect = true;
    setWindowTitle(ansi::ToWide(windows_.DBM->ReadConfig("kaoshi")));
    ui.WebBrowser2->Navigate(ansi::ToWide(pages::Address("soft_up.asp", PaneQuery())));
    CheckForUpdate();
    TopPaneRedirect = true;
    if (windows_.DBM->ReadConfig("kaoshi").empty()) {
        windows_.xzks->Show();
    }
}

void TForm10::FormClose() {
    windows_.Form1->Close();
    services().sys.AnimateHideToCentre(*this, 900);
    EndProcess();
}

void TForm10::EndProcess() {
    services().sys.ExitProcess(0);
}

void TForm10::N3Click() {
    ui.Panel1->hide();
}
void TForm10::N11Click() {
    ui.Panel1->hide();
}
void TForm10::N7Click() {
    ui.Panel1->show();
}
void TForm10::N12Click() {
    ui.Panel1->show();
}

void TForm10::N4Click() {
    ManualUpdateChosen = "1";
    windows_.Form7->Show();
}

void TForm10::N15Click() {
    windows_.About->Show();
}
void TForm10::N16Click() {
    windows_.Tjiameng->Show();
}
void TForm10::N17Click() {
    windows_.TDailishang->Show();
}
void TForm10::Button2Click() {
    windows_.Form1->Show();
}

void TForm10::Splitter3Moved() {
    if (SplitterHintShown != "是") {
        services().dialogs.ShowMessage(QStringLiteral("按住鼠标拖动，可以拓宽做题空间"));
        SplitterHintShown = "是";
    }
}

void TForm10::CheckForUpdate() {
    if (ManualUpdateChosen == "1") {
        return;
    }
    try {
        const std::string remote = IdHTTP1_->Get(upgrade::VersionAddress());
        const AnsiString local = windows_.DBM->ReadConfig("pro");
        if (upgrade::IsDifferent(remote, local)) {
            upgrade::HandOver(services(), *this);
        }
    } catch (const std::exception& e) {
        // The automatic check never bothers the user; the log says what went wrong.
        qCWarning(lcUpdate, "automatic version check failed: %s", e.what());
    }
}

void TForm10::Timer1Timer() {
    // Thirty seconds after the showing, minus now; shown by its magnitude in the Chinese long time format.
    const qint64 spanMs = 30'000 + services().sys.Now().msecsTo(CountdownStart);
    const QTime text = QTime(0, 0).addMSecs(static_cast<int>(std::llabs(spanMs) % 86'400'000));
    ui.Edit4->setText(text.toString(QStringLiteral("H:mm:ss")));
    const QString shown = ui.Edit4->text().trimmed();
    if (shown == QStringLiteral("0:00:20") || shown == QStringLiteral("00:00:20")) {
        CheckForUpdate();
        Timer1.stop();
    }
}

void TForm10::WebBrowser1BeforeNavigate2(const QString& url, bool* cancel) {
    if (LeftPaneRedirect) {
        *cancel = true;
        ui.WebBrowser7->Navigate(url);
    } else {
        *cancel = false;
    }
}

void TForm10::WebBrowser2BeforeNavigate2(const QString& url, bool* cancel) {
    if (TopPaneRedirect) {
        ui.WebBrowser7->Navigate(url);
        *cancel = true;
    } else {
        *cancel = false;
    }
}

void TForm10::WebBrowser7BeforeNavigate2(const QString&, bool*) {}

void TForm10::RemoveScrollBars(WebBrowser& pane) {
    if (!pane.HasDocument()) {
        return;
    }
    pane.SetBodyScroll(QStringLiteral("no"));
}

void TForm10::WebBrowser1DocumentComplete(const QString&) {
    RemoveScrollBars(*ui.WebBrowser1);
}
void TForm10::WebBrowser2DocumentComplete(const QString&) {
    RemoveScrollBars(*ui.WebBrowser2);
}
void TForm10::WebBrowser7DocumentComplete(const QString&) {}

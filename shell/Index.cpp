#include "shell/Index.h"

#include "shell/ui_Index.h"

#include "core/SharedState.h"
#include "core/U_DBM.h"
#include "pages/ServerPages.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FocusOrder.h"
#include "platform/widgets/SystemCalls.h"
#include "resources/Skin.h"
#include "upgrade/Upgrade.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTime>

Q_LOGGING_CATEGORY(lcUpdate, "zarnik.update")

TForm10::TForm10(Services& services, Windows& windows)
    : Form(services), ui_(std::make_unique<Ui::TForm10>()), windows_(windows),
      IdHTTP1_(services.makeHttpClient()) {
    ui_->setupUi(this);
    ui_->Edit4->setVisible(false);
    ui_->WebBrowser7->SetBrowserControls(true);
    ui_->Panel17->setBackgroundRole(QPalette::Light);
    ui_->Splitter2->setSizes({136, width() - 136 - ui_->Splitter2->handleWidth()});
    ui_->Splitter2->setStretchFactor(0, 0);
    ui_->Splitter2->setStretchFactor(1, 1);
    splitterLeft_ = ui_->Splitter2->sizes().value(0);

    Timer1.setInterval(1000);
    // A system timer's tick never comes early; a coarse one may, and a tick a little before the ninth second
    // reads 0:00:21, the next one 0:00:19, and the check would wait for the count on its way up.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.start();

    Bind(ui_->N3, &QAction::triggered, &TForm10::N3Click);
    Bind(ui_->N7, &QAction::triggered, &TForm10::N7Click);
    Bind(ui_->N11, &QAction::triggered, &TForm10::N11Click);
    Bind(ui_->N12, &QAction::triggered, &TForm10::N12Click);
    Bind(ui_->N4, &QAction::triggered, &TForm10::N4Click);
    Bind(ui_->N15, &QAction::triggered, &TForm10::N15Click);
    Bind(ui_->N16, &QAction::triggered, &TForm10::N16Click);
    Bind(ui_->N17, &QAction::triggered, &TForm10::N17Click);
    Bind(ui_->Button2, &QPushButton::clicked, &TForm10::Button2Click);
    // The splitter also reports a press and release that moved nothing; only a real move counts.
    connect(ui_->Splitter2, &QSplitter::splitterMoved, this, [this] {
        const int left = ui_->Splitter2->sizes().value(0);
        if (left == splitterLeft_) {
            return;
        }
        splitterLeft_ = left;
        Guarded([this] { Splitter3Moved(); });
    });
    Bind(&Timer1, &QTimer::timeout, &TForm10::Timer1Timer);
    Bind(ui_->WebBrowser1, &WebBrowser::BeforeNavigate2, &TForm10::WebBrowser1BeforeNavigate2);
    Bind(ui_->WebBrowser2, &WebBrowser::BeforeNavigate2, &TForm10::WebBrowser2BeforeNavigate2);
    Bind(ui_->WebBrowser1, &WebBrowser::DocumentComplete, &TForm10::WebBrowser1DocumentComplete);
    Bind(ui_->WebBrowser2, &WebBrowser::DocumentComplete, &TForm10::WebBrowser2DocumentComplete);

    BindKeys();

    Guarded([this] { FormCreate(); });
}

TForm10::~TForm10() = default;

void TForm10::FormCreate() {
    // The background lies beneath the panes: decoded only if something ever uncovers it.
    skin::SetPictureWhenDrawn(*ui_->Image2, QStringLiteral(":/pictures/background.jpg"));
    // The desktop rectangle is the primary screen's area the desktop's panels leave, wherever that screen
    // stands among others; the window covers exactly that, and never asks for more.
    const QRect desktop = services().sys.DesktopRect();
    KeepMinimumWithin(desktop.size());
    SetOuterGeometry(desktop);
}

void TForm10::BindKeys() {
    // The work is in the content pane: the keyboard starts there, not on the covered title-area button.
    SetFirstFocus(ui_->WebBrowser7);
    const auto bindKey = [this](const QKeySequence& keys, const std::function<void()>& action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, action] { Guarded(action); });
    };
    bindKey(QKeySequence(Qt::Key_F6), [this] { MoveToPane(true); });
    bindKey(QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { MoveToPane(false); });
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        const QList<QAction*> titles = ui_->MainMenu1->actions();
        if (!titles.isEmpty()) {
            ui_->MainMenu1->setFocus(Qt::ShortcutFocusReason);
            ui_->MainMenu1->setActiveAction(titles.first());
        }
    });
}

std::vector<QWidget*> TForm10::Panes() const {
    return {ui_->WebBrowser2, ui_->WebBrowser1, ui_->WebBrowser7};
}

void TForm10::MoveToPane(bool forward) {
    if (QWidget* pane = focus_order::Next(Panes(), QApplication::focusWidget(), forward)) {
        pane->setFocus(Qt::ShortcutFocusReason);
    }
}

bool TForm10::focusNextPrevChild(bool next) {
    // The title-area button lies beneath the header pane but stays the keyboard's way to the login window:
    // after the panes.
    std::vector<QWidget*> order = Panes();
    order.push_back(ui_->Button2);
    if (QWidget* area = focus_order::Next(order, QApplication::focusWidget(), next)) {
        area->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return Form::focusNextPrevChild(next);
}

AnsiString TForm10::PaneQuery() const {
    const TDBM& dbm = *windows_.DBM;
    return pages::PaneQuery(dbm.ReadConfig("kaoshi"), dbm.ReadConfig("ksbh"), dbm.ReadConfig("HZSID"));
}

void TForm10::FormShow() {
    Timer1.stop();
    CountdownStart = services().sys.Now();
    Timer1.start();
    windows_.Shared->LeftPaneRedirect = false;
    windows_.Shared->TopPaneRedirect = false;
    ui_->WebBrowser1->Navigate(ansi::ToWide(pages::Address("soft_left.asp", PaneQuery())));
    ui_->WebBrowser7->Navigate(ansi::ToWide(pages::Address("soft_MyUser.asp", PaneQuery())));
    windows_.Shared->LeftPaneRedirect = true;
    setWindowTitle(ansi::ToWide(windows_.DBM->ReadConfig("kaoshi")));
    ui_->WebBrowser2->Navigate(ansi::ToWide(pages::Address("soft_up.asp", PaneQuery())));
    CheckForUpdate();
    windows_.Shared->TopPaneRedirect = true;
    if (windows_.DBM->ReadConfig("kaoshi").empty()) {
        windows_.xzks->Show();
    }
}

bool TForm10::FormCloseQuery() {
    if (!services().downloading || !services().downloading()) {
        return true;
    }
    // A second close while the question is open (the close goes past open boxes) adds no second question.
    if (askingToClose_) {
        return false;
    }
    const QScopedValueRollback<bool> asking(askingToClose_, true);
    // A file half saved is lost with the process: the user decides.
    return services().dialogs.AskYesNo(QStringLiteral("正在下载文件，确实要退出吗？"));
}

void TForm10::FormClose() {
    if (windows_.Shared->HandOverAnnounced) {
        windows_.Shared->HandOverAnnounced = false;
        upgrade::StartUpgrader(*windows_.DBM, services());
    }
    windows_.Form1->Close();
    services().sys.AnimateHideToCentre(*this, 900);
    EndProcess();
}

void TForm10::EndProcess() {
    services().sys.ExitProcess(0);
}

void TForm10::N3Click() {
    ui_->Panel1->hide();
}
void TForm10::N11Click() {
    ui_->Panel1->hide();
}
void TForm10::N7Click() {
    ui_->Panel1->show();
}
void TForm10::N12Click() {
    ui_->Panel1->show();
}

void TForm10::N4Click() {
    windows_.Shared->ManualUpdateChosen = "1";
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
    if (windows_.Shared->ManualUpdateChosen == "1") {
        return;
    }
    const RequestUnderWay checking(checking_);
    if (!checking.Started()) {
        // The ten-second check while the showing's check still waits for its answer: that one decides.
        qCWarning(lcUpdate,
                  "automatic version check skipped: the previous check is still waiting for its answer");
        return;
    }
    try {
        if (upgrade::CheckAndHandOver(*IdHTTP1_, windows_, services()) ==
            upgrade::Outcome::UpgraderNotStarted) {
            // Told once is enough: the ten-second check would only say it again.
            Timer1.stop();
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
    ui_->Edit4->setText(text.toString(QStringLiteral("H:mm:ss")));
    const QString shown = ui_->Edit4->text().trimmed();
    if (shown == QStringLiteral("0:00:20") || shown == QStringLiteral("00:00:20")) {
        CheckForUpdate();
        Timer1.stop();
    }
}

void TForm10::WebBrowser1BeforeNavigate2(const QString& url, bool* cancel) {
    if (windows_.Shared->LeftPaneRedirect) {
        *cancel = true;
        ui_->WebBrowser7->Navigate(url);
    } else {
        *cancel = false;
    }
}

void TForm10::WebBrowser2BeforeNavigate2(const QString& url, bool* cancel) {
    if (windows_.Shared->TopPaneRedirect) {
        ui_->WebBrowser7->Navigate(url);
        *cancel = true;
    } else {
        *cancel = false;
    }
}

void TForm10::RemoveScrollBars(WebBrowser& pane) {
    if (!pane.HasDocument()) {
        return;
    }
    pane.SetBodyScroll(QStringLiteral("no"));
}

void TForm10::WebBrowser1DocumentComplete(const QString&) {
    RemoveScrollBars(*ui_->WebBrowser1);
}
void TForm10::WebBrowser2DocumentComplete(const QString&) {
    RemoveScrollBars(*ui_->WebBrowser2);
}

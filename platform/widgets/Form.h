#pragma once

#include "platform/widgets/Errors.h"
#include "platform/widgets/Services.h"

#include <QMainWindow>
#include <QPointer>
#include <optional>

class QPushButton;

// The base of every window: shown and hidden, never destroyed before the process ends. Qt's own show(),
// hide() and setVisible() go through Show() and Hide() as well, so the two can never disagree.
//  - Show() runs FormShow only on a hidden-to-shown change, before the window becomes visible; the window
//    then comes to the front and is active (or the window its show handler opened, which stays above it);
//  - Hide() runs FormHide after the window was hidden;
//  - Close() on the main window runs FormClose (which ends the process) once FormCloseQuery allowed it
//    (a close the program decides itself is not asked); on any other window it hides it.
// Every other window belongs to the main window: it stays above it, so showing the main window again never
// buries the windows open over it.
class Form : public QMainWindow {
    Q_OBJECT
public:
    enum class Position { Designed, MainFormCentre };

    explicit Form(Services& services, QWidget* parent = nullptr);
    ~Form() override;

    void Show();
    void Hide();
    // Who closes: the user's close may be refused by FormCloseQuery; the program's own (the hand-over to the
    // upgrader, which is already running and needs the program gone) is not.
    enum class CloseBy { User, Program };
    void Close(CloseBy by = CloseBy::User);
    void setVisible(bool visible) override;

    // The main window is the one the services name as such.
    bool IsMainForm() const { return services_.mainForm == this; }
    Services& services() { return services_; }

protected:
    // What only a window on the screen needs (pictures decoded, texts measured in their fonts), done just
    // before it first shows: the windows are all made at start, and most never show in a run.
    virtual void PrepareFirstShow() {}
    virtual void FormShow() {}
    virtual void FormHide() {}
    virtual void FormClose() {}
    // Whether the main window may close now; it stays as it is when not.
    virtual bool FormCloseQuery() { return true; }

    // Border icons: the system menu alone (no minimise, no maximise).
    void SetSystemMenuOnly();
    void SetStayOnTop();
    // The designed size: the outer size, frame and title bar included, as the framework's Width and Height
    // are. A fixed window keeps it; the client area is what the window manager's frame leaves.
    void SetDesignSize(QSize outer, bool fixed);
    // Where the window's outer top-left corner goes at its first showing; later showings leave it where
    // the user put it.
    void SetDesignPosition(QPoint outerTopLeft);
    // Centred on the main window at every showing.
    void SetPosition(Position position) { position_ = position; }
    // Places the window so that its outer rectangle, frame and title bar included, is `outer`.
    void SetOuterGeometry(const QRect& outer);

    // The keyboard: the widget the focus starts in at each showing (the window's own focus is kept while it
    // is hidden and shown again by the window manager); and the button Enter presses, which is then where
    // the focus starts. Esc closes any window but the main one, as its close box does (set up at the first
    // showing, when the window knows whether it is the main one).
    void SetFirstFocus(QWidget* widget) { firstFocus_ = widget; }
    void SetDefaultButton(QPushButton* button);
    // Fits the window's minimum size into `outer` (frame included), so that a window as large as the screen
    // never asks the window manager for more than the screen.
    void KeepMinimumWithin(QSize outer);

    // Runs a handler of this window through the guard.
    void Guarded(const std::function<void()>& handler) { RunGuarded(services_.dialogs, handler); }

    // Binds `signal` of `sender` to the member `handler`, run through the guard.
    template <typename Sender, typename Signal, typename Self, typename... Args>
    void Bind(Sender* sender, Signal signal, void (Self::*handler)(Args...)) {
        auto* self = static_cast<Self*>(this);
        // The lambda takes the handler's parameters, so Qt drops trailing signal arguments it does not want.
        connect(sender, signal, this, [self, handler](Args... args) {
            RunGuarded(self->services().dialogs, [&] { (self->*handler)(args...); });
        });
    }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Where the window goes for this showing.
    void Place();
    void BelongToMainForm();
    void BringToFront();
    // Fits the window into the outer rectangle asked for, once the window manager's frame is known.
    void FitIntoOuterGeometry();
    // Maps or unmaps the window itself, below Show() and Hide().
    void SetShown(bool shown);
    void ApplyMinimum(QMargins frame);

    Services& services_;
    bool visible_ = false;
    bool settingShown_ = false;
    Position position_ = Position::Designed;
    std::optional<QSize> designSize_;
    bool fixedSize_ = false;
    std::optional<QPoint> designTopLeft_;
    bool placed_ = false;
    std::optional<QRect> outerGeometry_;
    QPointer<QWidget> firstFocus_;
    QPointer<QPushButton> defaultButton_;
    std::optional<QSize> minimumWithin_;
};

#pragma once

#include "platform/Errors.h"
#include "platform/Services.h"

#include <QMainWindow>
#include <optional>

// The base of every window: shown and hidden, never destroyed before the process ends.
//  - Show() runs FormShow only on a hidden-to-shown change, before the window becomes visible;
//  - Hide() runs FormHide after the window was hidden;
//  - Close() on the main window runs FormClose (which ends the process); on any other window it hides it.
class Form : public QMainWindow {
    Q_OBJECT
public:
    enum class Position { Designed, MainFormCentre };

    explicit Form(Services& services, QWidget* parent = nullptr);

    void Show();
    void Hide();
    void Close();
    // The window counts as shown from the start of its show handler, as the framework does.
    bool Visible() const { return visible_; }

    void SetMainForm(bool isMain) { isMainForm_ = isMain; }
    Services& services() { return services_; }

protected:
    virtual void FormShow() {}
    virtual void FormHide() {}
    virtual void FormClose() {}

    // Border icons: the system menu alone (no minimise, no maximise).
    void SetSystemMenuOnly();
    void SetStayOnTop();
    // Places the window so that its outer rectangle, frame and title bar included, is `outer` (as the
    // framework's Left/Top/Width/Height do); the frame is known once the window manager has drawn it.
    void SetOuterGeometry(const QRect& outer);
    void SetPosition(Position position) { position_ = position; }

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
    bool event(QEvent* event) override;

private:
    Services& services_;
    bool visible_ = false;
    bool isMainForm_ = false;
    Position position_ = Position::Designed;
    std::optional<QRect> outerGeometry_;
};

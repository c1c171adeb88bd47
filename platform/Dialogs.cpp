#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

QString ApplicationTitle() {
    return QStringLiteral("考试软件");
}

namespace {

// Lets a long run without spaces (a path, an address) wrap after its separators, as the system's box does;
// Chinese text wraps between any two characters already.
QString Breakable(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('_') ||
            c == QLatin1Char('.') || c == QLatin1Char('?') || c == QLatin1Char('&') ||
            c == QLatin1Char('=')) {
            out += QChar(0x200B); // zero-width space: a place to break, nothing to see
        }
    }
    return out;
}

// Like the system's box: the text on one line while it fits, else word-wrapped at a width the box chooses
// itself; never narrower than its caption needs. Centred on the screen once its size is known.
class CentreWhenShown final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* box = static_cast<QWidget*>(watched);
            if (const QScreen* screen = box->screen()) {
                QRect frame = box->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                box->move(frame.topLeft());
            }
        }
        return false;
    }
};

// The window a box without a named owner belongs to: the program's active window, as the system's box takes
// it; when none of the program's windows is active, a visible one that stays on top (the box must not open
// beneath it).
QWidget* AskingWindow() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow() && (window->windowFlags() & Qt::WindowStaysOnTopHint)) {
            return window;
        }
    }
    return nullptr;
}

// A box stays in front of the window it belongs to, even of one that stays on top of all others.
Qt::WindowFlags InFrontOf(const QWidget* owner) {
    return owner && (owner->window()->windowFlags() & Qt::WindowStaysOnTopHint) ? Qt::WindowStaysOnTopHint
                                                                                : Qt::WindowFlags();
}

void InFrontOf(QWidget& box, const QWidget* owner) {
    box.setWindowFlags(box.windowFlags() | InFrontOf(owner));
}

void Prepare(QMessageBox& box) {
    InFrontOf(box, box.parentWidget());
    box.setText(Breakable(box.text()));
    // The caption must fit the title bar beside the window manager's icon and buttons. The box sizes itself
    // from its layout, so the text's label carries the width.
    const int caption = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 100;
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }").arg(caption));
}

void Run(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::NoButton, AskingWindow());
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    Prepare(box);
    CentreWhenShown centre;
    box.installEventFilter(&centre);
    box.exec();
}

} // namespace

void QtDialogs::ShowMessage(const QString& text) {
    Run(QMessageBox::NoIcon, text);
}

void QtDialogs::ShowError(const QString& text) {
    Run(QMessageBox::Critical, text);
}

void QtDialogs::Alert(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Information, ApplicationTitle(), text, QMessageBox::Ok, owner);
    Prepare(box);
    box.exec();
}

bool QtDialogs::Confirm(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    Prepare(box);
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::Prompt(QWidget* owner, const QString& text, const QString& value) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner, ApplicationTitle(), text, QLineEdit::Normal, value,
                                                 &ok, InFrontOf(owner));
    return ok ? std::optional<QString>(answer) : std::nullopt;
}

std::optional<Dialogs::Credentials> QtDialogs::AskCredentials(QWidget* owner, const QString& text) {
    QDialog dialog(owner);
    dialog.setWindowTitle(ApplicationTitle());
    InFrontOf(dialog, owner);
    auto* form = new QFormLayout(&dialog);
    auto* explanation = new QLabel(text);
    explanation->setWordWrap(true);
    form->addRow(explanation);
    auto* user = new QLineEdit;
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户名："), user);
    form->addRow(QStringLiteral("密码："), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return Credentials{user->text(), password->text()};
}

QString QtDialogs::AskSaveFileName(QWidget* owner, const QString& suggestedPath, const QString& filter) {
    // The file dialog asks before replacing an existing file.
    return QFileDialog::getSaveFileName(owner, ApplicationTitle(), suggestedPath, filter);
}

bool QtDialogs::AskPrinter(QWidget* owner, QPrinter& printer) {
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(ApplicationTitle());
    InFrontOf(dialog, owner);
    return dialog.exec() == QDialog::Accepted;
}

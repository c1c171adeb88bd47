#include "platform/widgets/Dialogs.h"

#include "platform/browser/PageBoxRules.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>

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
        // Not after a dot: a file's name and its extension stay together.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('_') ||
            c == QLatin1Char('?') || c == QLatin1Char('&') || c == QLatin1Char('=')) {
            out += QChar(0x200B); // zero-width space: a place to break, nothing to see
        }
    }
    return out;
}

// A box stays in front of the window it belongs to, even of one that stays on top of all others.
Qt::WindowFlags InFrontOf(const QWidget* owner) {
    return owner && (owner->window()->windowFlags() & Qt::WindowStaysOnTopHint) ? Qt::WindowStaysOnTopHint
                                                                                : Qt::WindowFlags();
}

void InFrontOf(QWidget& box, const QWidget* owner) {
    box.setWindowFlags(box.windowFlags() | InFrontOf(owner));
}

// Like the system's box: the text on one line while it fits, else word-wrapped at a width the box chooses
// itself; never narrower than its caption needs beside the window manager's icon and buttons (Qt allows for
// the caption alone). Centred on the screen, when asked, once its size is known.
class Box final : public QMessageBox {
public:
    enum class Place { ScreenCentre, OverOwner };

    Box(Icon icon, const QString& text, StandardButtons buttons, QWidget* owner, Place place)
        : QMessageBox(icon, ApplicationTitle(), QString(), buttons, owner), place_(place) {
        // What a box says comes from pages, servers and files as often as from the program: shown as
        // written, never as markup (a table, a link, a local picture).
        setTextFormat(Qt::PlainText);
        setText(Breakable(text));
        setWindowFlags(windowFlags() | InFrontOf(owner));
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The box sizes itself from its layout (again at every layout change), so the row of buttons carries
        // the caption's width; the text's label keeps its own measure, so long text still wraps.
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            buttons->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 100);
        }
        QMessageBox::showEvent(event);
        if (place_ == Place::ScreenCentre) {
            if (const QScreen* shownOn = screen()) {
                QRect frame = frameGeometry();
                frame.moveCenter(shownOn->availableGeometry().center());
                move(frame.topLeft());
            }
        }
    }

private:
    Place place_;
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

void Run(QMessageBox::Icon icon, const QString& text) {
    Box box(icon, text, QMessageBox::NoButton, AskingWindow(), Box::Place::ScreenCentre);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void QtDialogs::ShowMessage(const QString& text) {
    Run(QMessageBox::NoIcon, text);
}

void QtDialogs::ShowError(const QString& text) {
    Run(QMessageBox::Critical, text);
}

bool QtDialogs::AskYesNo(const QString& text) {
    Box box(QMessageBox::Question, text, QMessageBox::NoButton, AskingWindow(), Box::Place::ScreenCentre);
    QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == yes;
}

namespace {

const QString kStopText = QStringLiteral("阻止此页面创建更多对话框");

// A page's box blocks the window that shows the page, not the program's other windows.
void ModalToOwner(QWidget& box, const QWidget* owner) {
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
}

// A page's text longer than a box's label shows (a result list) is kept whole: it scrolls in a read-only
// field in the label's place, no wider than a page of text and no higher than half the screen, so the box
// keeps a bounded size and its buttons stay in view.
void ScrollLongText(QMessageBox& box, const QString& text) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !screen || !page_boxes::NeedsScrolling(text)) {
        return;
    }
    auto* field = new QPlainTextEdit(&box);
    field->setObjectName(QStringLiteral("PageBoxText"));
    field->setReadOnly(true);
    field->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    field->setPlainText(text);
    const QRect area = screen->availableGeometry();
    const QFontMetrics metrics(field->font());
    const int frame = 2 * field->frameWidth() + 2 * static_cast<int>(field->document()->documentMargin());
    const int width = std::min(metrics.horizontalAdvance(QLatin1Char('x')) * 90, area.width() * 3 / 4) +
                      frame + field->verticalScrollBar()->sizeHint().width();
    const qsizetype lines = text.count(QLatin1Char('\n')) + 2;
    const int height = static_cast<int>(
        std::min<qint64>(static_cast<qint64>(metrics.lineSpacing()) * lines + frame, area.height() / 2));
    field->setFixedSize(width, height);
    if (QLayoutItem* taken = box.layout()->replaceWidget(label, field)) {
        delete taken;
        label->clear();
        label->hide();
    } else {
        delete field;
    }
}

// Runs a page's message box, with the offer to stop the page's boxes when asked for.
int RunPageBox(Box& box, const QWidget* owner, bool* stop) {
    ModalToOwner(box, owner);
    QCheckBox* offer = nullptr;
    if (stop != nullptr) {
        offer = new QCheckBox(kStopText);
        box.setCheckBox(offer);
        // Tab goes from the buttons to the offer first, then into a long text.
        if (auto* field = box.findChild<QPlainTextEdit*>(QStringLiteral("PageBoxText"))) {
            QWidget::setTabOrder(offer, field);
        }
    }
    const int answer = box.exec();
    if (stop != nullptr) {
        *stop = offer->isChecked();
    }
    return answer;
}

} // namespace

bool QtDialogs::AskRetry(QWidget* owner, const QString& text) {
    Box box(QMessageBox::Warning, text, QMessageBox::NoButton, owner, Box::Place::OverOwner);
    QPushButton* retry = box.addButton(QStringLiteral("重试"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.setEscapeButton(cancel);
    ModalToOwner(box, owner);
    box.exec();
    return box.clickedButton() == retry;
}

void QtDialogs::Alert(QWidget* owner, const QString& text, bool* stop) {
    Box box(QMessageBox::Information, text, QMessageBox::Ok, owner, Box::Place::OverOwner);
    ScrollLongText(box, text);
    RunPageBox(box, owner, stop);
}

bool QtDialogs::Confirm(QWidget* owner, const QString& text, bool* stop) {
    Box box(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, owner, Box::Place::OverOwner);
    ScrollLongText(box, text);
    return RunPageBox(box, owner, stop) == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::Prompt(QWidget* owner, const QString& text, const QString& value,
                                         bool* stop) {
    QInputDialog dialog(owner, InFrontOf(owner));
    dialog.setWindowTitle(ApplicationTitle());
    dialog.setLabelText(text);
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setTextFormat(Qt::PlainText); // the page's text, as written
    }
    dialog.setTextValue(value);
    ModalToOwner(dialog, owner);
    QCheckBox* offer = nullptr;
    if (stop != nullptr) {
        offer = new QCheckBox(kStopText, &dialog);
        // Beneath the text field, above the buttons.
        if (auto* layout = qobject_cast<QBoxLayout*>(dialog.layout())) {
            layout->insertWidget(std::max(0, layout->count() - 1), offer);
        } else {
            offer->hide();
        }
    }
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (stop != nullptr) {
        *stop = offer->isChecked();
    }
    return ok ? std::optional<QString>(dialog.textValue()) : std::nullopt;
}

std::optional<Dialogs::Credentials> QtDialogs::AskCredentials(QWidget* owner, const QString& text) {
    QDialog dialog(owner);
    dialog.setWindowTitle(ApplicationTitle());
    InFrontOf(dialog, owner);
    ModalToOwner(dialog, owner);
    auto* form = new QFormLayout(&dialog);
    auto* explanation = new QLabel(text);
    explanation->setTextFormat(Qt::PlainText); // it names the server's realm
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
    ModalToOwner(dialog, owner);
    return dialog.exec() == QDialog::Accepted;
}

#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

QString ApplicationTitle() {
    return QStringLiteral("考试软件");
}

namespace {

void Run(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    box.exec();
}

} // namespace

void QtDialogs::ShowMessage(const QString& text) {
    Run(QMessageBox::NoIcon, text);
}

void QtDialogs::ShowError(const QString& text) {
    Run(QMessageBox::Critical, text);
}

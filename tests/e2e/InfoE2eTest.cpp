#include "platform/widgets/Dialogs.h"
#include "tests/e2e/E2e.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

using namespace e2e;

class Screens : public ProgramTest {};

// Pictures of the information windows as a person sees them, kept for looking at.
TEST_F(Screens, InformationWindowsAreDrawnWithTheirPictures) {
    app->WriteDealerInfo(QStringLiteral(
        "[OLEDB5]\r\njxs=演示授权商（虚构）\r\nlxfs=010-5555-0123\r\nwz=http://dealer.zarnik.example/\r\n"));
    QDir().mkpath(QStringLiteral(ZARNIK_SCREENSHOTS));
    const std::pair<Form*, const char*> windows[] = {
        {app->about, "about.png"}, {app->jiameng, "jiameng.png"}, {app->dailishang, "dailishang.png"}};
    for (const auto& [window, file] : windows) {
        window->Show();
        ASSERT_TRUE(WaitFor([shown = window] { return shown->isVisible(); }));
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        ASSERT_TRUE(picture.save(QStringLiteral(ZARNIK_SCREENSHOTS "/") + QLatin1String(file)));
        // The left picture is drawn (its blue, not the white panel).
        const QColor left = picture.pixelColor(20, 20);
        EXPECT_LT(left.red(), 150) << file;
        EXPECT_GT(left.blue(), 120) << file;
        window->Close();
    }
}

// Qt's own texts speak the program's language whatever the system's locale (the program test runs in
// C.UTF-8).
TEST(QtTexts, StandardButtonsAndDialogsAreInChinese) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("考试软件"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("取消"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
}

// Message boxes show their whole text: one line while it fits, wrapped (a path after its separators) when
// not.
TEST(QtTexts, MessageBoxesShowTheirWholeText) {
    QtDialogs dialogs;
    const QString texts[] = {
        QStringLiteral("按住鼠标拖动，可以拓宽做题空间"),
        QStringLiteral(
            "Could not find file '/home/candidate/training/a-very-long-folder-name-without-any-spaces/"
            "another-long-folder-name/data/$2800100$.mdb'."),
        QStringLiteral("下载完成：/home/candidate/下载/2026年司法考试_民法_第一章_总则_精讲讲义_完整版_"
                       "含历年真题解析与答案_第二次修订.txt"),
    };
    for (const QString& text : texts) {
        bool fits = false;
        QTimer::singleShot(300, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const int needed =
                label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            fits = label->width() >= label->minimumSizeHint().width() && label->height() >= needed &&
                   label->geometry().right() <= box->rect().right();
            box->accept();
        });
        dialogs.ShowMessage(text);
        EXPECT_TRUE(fits) << text.toStdString();
    }
}

// What a page, a server or a file says is shown as written in every kind of box: a table, a link or a
// picture in it stays characters, and a screen reader reads the same.
TEST(QtTexts, TextsFromOutsideAreShownAsWritten) {
    QtDialogs dialogs;
    const QString markup = QStringLiteral("<table><tr><td><b>粗体</b></td></tr></table><a "
                                          "href=\"file:///etc\">链接</a><img src=\"file:///x.png\">");
    const std::pair<const char*, std::function<void()>> asks[] = {
        {"alert", [&] { dialogs.Alert(nullptr, markup, nullptr); }},
        {"prompt", [&] { dialogs.Prompt(nullptr, markup, QString(), nullptr); }},
        {"sign-in", [&] { dialogs.AskCredentials(nullptr, markup); }},
        {"retry", [&] { dialogs.AskRetry(nullptr, markup); }},
        {"message", [&] { dialogs.ShowMessage(markup); }},
    };
    for (const auto& [name, ask] : asks) {
        QStringList shown;
        QTimer::singleShot(300, [&shown] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QLabel* label : box->findChildren<QLabel*>()) {
                QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
                if (read && !label->text().isEmpty()) {
                    shown << read->text(QAccessible::Name).remove(QChar(0x200B));
                }
            }
            box->reject();
        });
        ask();
        EXPECT_TRUE(shown.contains(markup)) << name << ": " << shown.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace

#include "platform/widgets/Form.h"
#include "platform/widgets/Errors.h"
#include "tests/support/Fakes.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBoxText, AddsAPeriodOnlyAfterCharactersThatSortAboveIt) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Not a valid password."), QStringLiteral("Not a valid password.")},
        {QStringLiteral("HTTP/1.1 404 Not Found"), QStringLiteral("HTTP/1.1 404 Not Found.")},
        {QStringLiteral("Socket Error # 10061\r\nConnection refused."),
         QStringLiteral("Socket Error # 10061\r\nConnection refused.")},
        {QStringLiteral("code 7"), QStringLiteral("code 7.")},
        {QStringLiteral("a:"), QStringLiteral("a:.")},
        {QStringLiteral("失败"), QStringLiteral("失败.")},
        {QStringLiteral("不是有效的密码。"), QStringLiteral("不是有效的密码。.")},
        {QStringLiteral("done!"), QStringLiteral("done!")},
        {QStringLiteral("ends in space "), QStringLiteral("ends in space ")},
        {QString(), QString()},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(ErrorBoxText(message), shown) << message.toStdString();
    }
}

TEST(RunGuarded, ShowsEachFailureOnceAndAnEndedProcessNever) {
    EventLog log;
    RecordingDialogs dialogs(log);
    RunGuarded(dialogs, [] { throw std::runtime_error("HTTP/1.1 500 Internal Server Error"); });
    RunGuarded(dialogs, [] { throw ProcessEnded(); });
    RunGuarded(dialogs, [] { throw 42; });
    RunGuarded(dialogs, [] {});
    EXPECT_EQ(log.entries, QStringList({QStringLiteral("error HTTP/1.1 500 Internal Server Error."),
                                        QStringLiteral("error Unknown exception.")}));
}

class ProbeForm : public Form {
public:
    using Form::Form;
    std::function<void()> onShow;
    int shows = 0, hides = 0;
    bool visibleDuringShow = true;

protected:
    void FormShow() override {
        ++shows;
        visibleDuringShow = isVisible();
        if (onShow) {
            onShow();
        }
    }
    void FormHide() override { ++hides; }
};

class FormSemantics : public ::testing::Test {
protected:
    EventLog log;
    RecordingSystemCalls sys{log};
    RecordingDialogs dialogs{log};
    Services services{sys, dialogs, nullptr, {}, {}, {}};
};

TEST_F(FormSemantics, ShowHandlerRunsOnlyOnHiddenToShownAndBeforeTheWindowIsVisible) {
    ProbeForm form(services);
    form.Show();
    form.Show();
    EXPECT_EQ(form.shows, 1);
    EXPECT_FALSE(form.visibleDuringShow);
    EXPECT_TRUE(form.isVisible());
    form.Hide();
    form.Hide();
    EXPECT_EQ(form.hides, 1);
    form.Show();
    EXPECT_EQ(form.shows, 2);
}

TEST_F(FormSemantics, QtsOwnShowAndHideGoThroughTheFormsHandlers) {
    ProbeForm form(services);
    form.show();
    EXPECT_EQ(form.shows, 1);
    EXPECT_TRUE(form.isVisible());
    form.setVisible(true);
    EXPECT_EQ(form.shows, 1);
    form.hide();
    EXPECT_EQ(form.hides, 1);
    EXPECT_FALSE(form.isVisible());
    // A show handler that hides its window again leaves it hidden, whoever asked for the showing.
    form.onShow = [&] { form.hide(); };
    form.show();
    EXPECT_EQ(form.shows, 2);
    EXPECT_FALSE(form.isVisible());
    // ... and counted as hidden: the next showing runs its handler again.
    form.onShow = nullptr;
    form.show();
    EXPECT_EQ(form.shows, 3);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormSemantics, AFailingShowHandlerIsReportedAndTheWindowStillShows) {
    ProbeForm form(services);
    form.onShow = [] { throw std::runtime_error("boom"); };
    form.Show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(log.entries, QStringList(QStringLiteral("error boom.")));
}

TEST_F(FormSemantics, ClosingASecondaryWindowHidesIt) {
    ProbeForm form(services);
    form.Show();
    form.close(); // the window manager's close button
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.hides, 1);
    form.Close(); // closing a window that is not shown has no effect
    EXPECT_EQ(form.hides, 1);
}

TEST_F(FormSemantics, TheMainWindowsCloseAnimationLeavesItHidden) {
    struct Main : ProbeForm {
        using ProbeForm::ProbeForm;
        void FormClose() override { services().sys.AnimateHideToCentre(*this, 900); }
    };
    Main main(services);
    services.mainForm = &main;
    main.Show();
    main.Close();
    EXPECT_EQ(log.entries, QStringList(QStringLiteral("animate  900")));
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.hides, 0);
}

TEST_F(FormSemantics, CentresOnTheMainWindow) {
    ProbeForm main(services);
    main.setGeometry(100, 100, 800, 600);
    services.mainForm = &main;
    struct Centred : ProbeForm {
        using ProbeForm::ProbeForm;
        void Centre() { SetPosition(Position::MainFormCentre); }
    };
    Centred centred(services);
    centred.resize(200, 100);
    centred.Centre();
    centred.Show();
    EXPECT_EQ(centred.geometry().center(), main.geometry().center());
}

} // namespace

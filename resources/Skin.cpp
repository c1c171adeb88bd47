#include "resources/Skin.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLoggingCategory>
#include <QProxyStyle>
#include <QStyleFactory>
#include <initializer_list>

Q_LOGGING_CATEGORY(lcSkin, "zarnik.skin")

namespace skin {

namespace {

// One picture drawn at each of `sizes`, from the files `pattern` names with the size for %1: Qt picks the
// drawing nearest to what it shows instead of scaling one, so it stays sharp at any size and display scale.
QIcon SizedIcon(const QString& pattern, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        icon.addFile(pattern.arg(size), QSize(size, size));
    }
    return icon;
}

// The message boxes' and dialog buttons' icons from pictures drawn at every size Qt asks for: the style's own
// come at one size and blur on a scaled screen.
class SharpIcons final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        const QString name = IconName(which);
        if (name.isEmpty()) {
            return QProxyStyle::standardIcon(which, option, widget);
        }
        return SizedIcon(QStringLiteral(":/icons/ui/") + name + QStringLiteral("-%1.png"),
                         {16, 24, 32, 48, 64, 96, 128});
    }

private:
    static QString IconName(StandardPixmap which) {
        switch (which) {
        case SP_MessageBoxCritical:
            return QStringLiteral("critical");
        case SP_MessageBoxWarning:
            return QStringLiteral("warning");
        case SP_MessageBoxInformation:
            return QStringLiteral("information");
        case SP_MessageBoxQuestion:
            return QStringLiteral("question");
        case SP_DialogOkButton:
        case SP_DialogYesButton:
        case SP_DialogApplyButton:
        case SP_DialogSaveButton:
            return QStringLiteral("ok");
        case SP_DialogCancelButton:
        case SP_DialogNoButton:
        case SP_DialogCloseButton:
        case SP_DialogDiscardButton:
            return QStringLiteral("cancel");
        default:
            return {};
        }
    }
};

} // namespace

void UseSongFace() {
    // The small windows are designed in the Song face "宋体" (SimSun). Where it is not installed, a Ming/Song
    // face of the same square metrics takes its place, so lines break where the design breaks them.
    for (const QString& name : {QStringLiteral("宋体"), QStringLiteral("SimSun")}) {
        QFont::insertSubstitutions(name, {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                                          QStringLiteral("AR PL SungtiL GB")});
    }
}

void Apply(QApplication& app) {
    UseSongFace();
    QApplication::setStyle(new SharpIcons(QApplication::style()->name()));
    QApplication::setWindowIcon(
        SizedIcon(QStringLiteral(":/icons/zarnik-%1.png"), {16, 32, 48, 64, 128, 256}));
    QFile sheet(QStringLiteral(":/skin.qss"));
    if (!sheet.open(QIODevice::ReadOnly)) {
        // The windows still work in the style's own colours; a build that lost its sheet must not pass
        // unnoticed.
        qCWarning(lcSkin) << "the skin's style sheet could not be read:" << sheet.errorString();
        return;
    }
    app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

QPixmap Picture(const QString& path) {
    // A scaled screen gets the picture drawn at twice the size where there is one ("name@2x.jpg").
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        const QFileInfo file(path);
        const QString sharp =
            file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("@2x.") + file.suffix();
        QPixmap picture(sharp);
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return QPixmap(path);
}

} // namespace skin

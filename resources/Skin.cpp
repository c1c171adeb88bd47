#include "resources/Skin.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <future>
#include <initializer_list>
#include <utility>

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

// An icon whose drawings are decoded on a worker thread. The program starts the browser engine right after
// the skin, and the engine's start keeps the main thread waiting for the engine's helper process; the icon is
// first asked for when the first window is shown, and by then it is decoded. Like Qt's own icons, a size is
// drawn from the smallest drawing at least as large, made smaller where it does not fit exactly.
//
// It offers the sizes a title bar and a task list take, which the window manager receives with every window
// shown: each size offered is converted and sent to the display server then. Docks and switchers that show
// larger icons take the desktop entry's icon, which the package installs at every size.
class DecodedAside final : public QIconEngine {
public:
    using Drawings = std::shared_future<QList<QImage>>;

    explicit DecodedAside(Drawings drawings) : drawings_(std::move(drawings)) {}

    static QIcon Decode(const QString& pattern, const QList<int>& sizes) {
        // Where no thread can be started, the drawings are decoded when the icon is first asked for.
        return QIcon(
            new DecodedAside(std::async(std::launch::async | std::launch::deferred, [pattern, sizes] {
                                 QList<QImage> drawings;
                                 for (const int size : sizes) {
                                     QImage drawing(pattern.arg(size));
                                     if (!drawing.isNull()) {
                                         drawings.append(drawing);
                                     }
                                 }
                                 return drawings;
                             }).share()));
    }

    QIconEngine* clone() const override { return new DecodedAside(drawings_); }
    QString key() const override { return QStringLiteral("DecodedAside"); }
    bool isNull() override { return Pictures().isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        constexpr int kLargestOffered = 64;
        QList<QSize> sizes;
        for (const QPixmap& picture : Pictures()) {
            if (picture.width() <= kLargestOffered) {
                sizes.append(picture.size());
            }
        }
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const QPixmap* drawing = Nearest(size);
        return drawing ? drawing->size().scaled(drawing->size().boundedTo(size), Qt::KeepAspectRatio)
                       : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap* drawing = Nearest(size);
        if (!drawing) {
            return {};
        }
        const QSize fits = actualSize(size, mode, state);
        return fits == drawing->size()
                   ? *drawing
                   : drawing->scaled(fits, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }

private:
    // Pictures are made on the main thread only.
    const QList<QPixmap>& Pictures() {
        if (!made_) {
            made_ = true;
            for (const QImage& drawing : drawings_.get()) {
                pictures_.append(QPixmap::fromImage(drawing));
            }
        }
        return pictures_;
    }

    // The smallest drawing at least as large as `size`, else the largest.
    const QPixmap* Nearest(const QSize& size) {
        const QPixmap* nearest = nullptr;
        const QPixmap* largest = nullptr;
        for (const QPixmap& picture : Pictures()) {
            if (!largest || picture.width() > largest->width()) {
                largest = &picture;
            }
            const bool fits = picture.width() >= size.width() && picture.height() >= size.height();
            if (fits && (!nearest || picture.width() < nearest->width())) {
                nearest = &picture;
            }
        }
        return nearest ? nearest : largest;
    }

    Drawings drawings_;
    QList<QPixmap> pictures_;
    bool made_ = false;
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
        DecodedAside::Decode(QStringLiteral(":/icons/zarnik-%1.png"), {16, 32, 48, 64, 128, 256}));
    QFile sheet(QStringLiteral(":/skin.qss"));
    if (!sheet.open(QIODevice::ReadOnly)) {
        // The windows still work in the style's own colours; a build that lost its sheet must not pass
        // unnoticed.
        qCWarning(lcSkin) << "the skin's style sheet could not be read:" << sheet.errorString();
        return;
    }
    app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

namespace {

class PictureWhenDrawn final : public QObject {
public:
    PictureWhenDrawn(QLabel& label, QString path) : QObject(&label), label_(label), path_(std::move(path)) {
        label_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            label_.removeEventFilter(this);
            // Set before the label draws itself, so this first drawing already shows it.
            label_.setPixmap(Picture(path_));
            deleteLater();
        }
        return false;
    }

private:
    QLabel& label_;
    QString path_;
};

} // namespace

void SetPictureWhenDrawn(QLabel& label, const QString& path) {
    new PictureWhenDrawn(label, path);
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

#include "resources/Skin.h"
#include "tests/support/CaseNames.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class WindowIcon : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        skin::Apply(*qApp);
        icon = QApplication::windowIcon();
    }
    static void TearDownTestSuite() { qApp->setStyleSheet(QString()); }

    static QIcon icon;
};
QIcon WindowIcon::icon;

TEST_F(WindowIcon, OffersTheSizesOfATitleBarAndATaskListAndDrawsLargerOnesToo) {
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    // The sizes offered at 200 %, drawn from the larger drawings.
    EXPECT_EQ(icon.pixmap(QSize(64, 64), 2.0).size(), QSize(128, 128));
    EXPECT_EQ(icon.pixmap(QSize(256, 256), 1.0).size(), QSize(256, 256));
}

struct SizeCase {
    const char* name;
    int asked;
    int drawn; // the size given back
    int from;  // the drawing it is made from
};

class WindowIconSizes : public WindowIcon, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowIconSizes, DrawsEachSizeFromTheNearestDrawingAndNeverEnlargesOne) {
    const SizeCase& row = GetParam();
    const QPixmap picture = icon.pixmap(QSize(row.asked, row.asked), 1.0);
    EXPECT_EQ(picture.size(), QSize(row.drawn, row.drawn));
    EXPECT_EQ(icon.actualSize(QSize(row.asked, row.asked)), QSize(row.drawn, row.drawn));
    const QImage drawing = QImage(QStringLiteral(":/icons/zarnik-%1.png").arg(row.from))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               .scaled(row.drawn, row.drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawing)
        << "not from the " << row.from;
}

INSTANTIATE_TEST_SUITE_P(Table, WindowIconSizes,
                         ::testing::Values(SizeCase{"a drawing's own size", 48, 48, 48},
                                           SizeCase{"between two drawings", 24, 24, 32},
                                           SizeCase{"below the smallest", 8, 8, 16},
                                           SizeCase{"above the largest", 300, 256, 256}),
                         CaseName());

TEST_F(WindowIcon, PaintsIntoTheRectangleItIsGiven) {
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    icon.paint(&painter, QRect(4, 4, 32, 32));
    painter.end();
    EXPECT_EQ(canvas.pixelColor(1, 1).alpha(), 0);
    EXPECT_GT(canvas.pixelColor(20, 20).alpha(), 0);
}

} // namespace

#include "info/Pictures.h"

#include "resources/Skin.h"

#include <QLabel>
#include <QPixmap>

namespace pictures {

void SetSidePictures(QLabel& left, QLabel& right) {
    static const QPixmap leftPicture = skin::Picture(QStringLiteral(":/pictures/side-left.jpg"));
    static const QPixmap rightPicture = skin::Picture(QStringLiteral(":/pictures/side-right.jpg"));
    left.setPixmap(leftPicture);
    right.setPixmap(rightPicture);
    left.setAccessibleName(QStringLiteral("泽尼克教育软件标志"));
    // The right picture is the cream ground the window's lines stand on: nothing to read.
    right.setAccessibleName(QStringLiteral("背景图片"));
}

} // namespace pictures

#include "info/Pictures.h"

#include <QLabel>
#include <QPixmap>

namespace pictures {

void SetSidePictures(QLabel& left, QLabel& right) {
    static const QPixmap leftPicture(QStringLiteral(":/pictures/side-left.jpg"));
    static const QPixmap rightPicture(QStringLiteral(":/pictures/side-right.jpg"));
    left.setPixmap(leftPicture);
    right.setPixmap(rightPicture);
}

} // namespace pictures

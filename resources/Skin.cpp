#include "resources/Skin.h"

#include <QApplication>
#include <QFile>

namespace skin {

void Apply(QApplication& app) {
    QFile sheet(QStringLiteral(":/skin.qss"));
    if (sheet.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
}

} // namespace skin

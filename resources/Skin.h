#pragma once

#include <QPixmap>
#include <QString>

class QApplication;

namespace skin {

// Gives every window the program's one style sheet and its icon.
void Apply(QApplication& app);

// A picture of the program's resources, drawn at twice the size on a screen scaled above 100 % where there is
// such a drawing.
QPixmap Picture(const QString& path);

} // namespace skin

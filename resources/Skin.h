#pragma once

#include <QPixmap>
#include <QString>

class QApplication;
class QLabel;

namespace skin {

// Gives every window the program's one style sheet, its icon and the face its texts are designed in.
void Apply(QApplication& app);

// Draws texts designed in "宋体" in a Song face of its metrics where SimSun itself is not installed.
void UseSongFace();

// A picture of the program's resources, drawn at twice the size on a screen scaled above 100 % where there is
// such a drawing.
QPixmap Picture(const QString& path);

// Gives `label` the picture of `path` (as Picture) the first time the label is drawn: a picture that stays
// beneath other parts of its window is never decoded.
void SetPictureWhenDrawn(QLabel& label, const QString& path);

} // namespace skin

#pragma once

class QLabel;

namespace pictures {

// The two pictures the About window and both partner windows share, loaded once for all three.
void SetSidePictures(QLabel& left, QLabel& right);

} // namespace pictures

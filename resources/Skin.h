#pragma once

class QApplication;

namespace skin {

// Gives every window the program's one style sheet.
void Apply(QApplication& app);

} // namespace skin

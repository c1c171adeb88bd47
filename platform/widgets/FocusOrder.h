#pragma once

#include <vector>

class QWidget;

// The keyboard's way round a window's areas (panes, buttons): which area comes next after the one holding the
// focus. An area holds the focus when the focus widget is the area or lies inside it.
namespace focus_order {

// The index in `order` of the area holding `focus`; -1 when none does.
int AreaOf(const std::vector<QWidget*>& order, const QWidget* focus);

// The next area after the one holding `focus` (the previous one going backwards), going round and passing
// over areas that cannot take the focus now (hidden or disabled); from outside every area, the first (the
// last going backwards). Null when no area can take the focus.
QWidget* Next(const std::vector<QWidget*>& order, const QWidget* focus, bool forward);

} // namespace focus_order

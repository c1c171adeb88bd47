#include "platform/widgets/FocusOrder.h"

#include <QWidget>

namespace focus_order {

int AreaOf(const std::vector<QWidget*>& order, const QWidget* focus) {
    if (!focus) {
        return -1;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] && (order[i] == focus || order[i]->isAncestorOf(focus))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QWidget* Next(const std::vector<QWidget*>& order, const QWidget* focus, bool forward) {
    const int count = static_cast<int>(order.size());
    if (count == 0) {
        return nullptr;
    }
    const int from = AreaOf(order, focus);
    const int step = forward ? 1 : -1;
    int at = from >= 0 ? from : (forward ? -1 : count);
    for (int tried = 0; tried < count; ++tried) {
        at = ((at + step) % count + count) % count;
        QWidget* area = order[static_cast<size_t>(at)];
        if (area && area->isVisible() && area->isEnabled()) {
            return area;
        }
    }
    return nullptr;
}

} // namespace focus_order

#pragma once

#include <QProgressBar>

// A progress bar whose empty range shows an empty bar, as the system's control does; Qt would animate it as
// "busy" instead.
class ProgressBar final : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};

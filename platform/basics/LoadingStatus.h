#pragma once

#include <QString>

// What a pane that takes long to load tells the user, the way browsers do at the lower left of a page:
// nothing for a moment, so fast loads show nothing at all; then the stage the load has reached.
namespace loading_status {

// How long a load goes unremarked.
constexpr int kQuietMs = 300;
// How long a connection may take before the wait is rather the server's.
constexpr int kConnectingMs = 1'000;

// The words for a load `elapsedMs` after it started to `host`, `answered` once the server's answer began
// to arrive; empty while the load is still too young to be remarked on.
QString Text(qint64 elapsedMs, bool answered, const QString& host);

} // namespace loading_status

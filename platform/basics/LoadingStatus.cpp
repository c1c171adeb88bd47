#include "platform/basics/LoadingStatus.h"

namespace loading_status {

QString Text(qint64 elapsedMs, bool answered, const QString& host) {
    if (elapsedMs < kQuietMs) {
        return {};
    }
    if (answered || host.isEmpty()) {
        return QStringLiteral("正在载入…");
    }
    if (elapsedMs < kConnectingMs) {
        return QStringLiteral("正在连接 %1…").arg(host);
    }
    return QStringLiteral("正在等待 %1 的响应…").arg(host);
}

} // namespace loading_status

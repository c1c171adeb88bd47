#include "platform/basics/LoadFailure.h"

#include <iterator>

namespace load_failure {

namespace {
constexpr int kAborted = -3;

// Cut to `longest` characters, a cut marked "…".
QString Shortened(const QString& text, qsizetype longest) {
    return text.size() <= longest ? text : text.left(longest - 1) + QChar(0x2026);
}
} // namespace

Kind Classify(int netError, bool certificateError) {
    if (certificateError || (netError <= -200 && netError > -300)) {
        return Kind::Certificate;
    }
    switch (netError) {
    case -105: // name not resolved
    case -137: // name resolution failed
        return Kind::NameNotResolved;
    case -102: // connection refused
    case -109: // address unreachable
        return Kind::Refused;
    case -7:   // timed out
    case -118: // connection timed out
        return Kind::TimedOut;
    case -106: // internet disconnected
        return Kind::Offline;
    default:
        return Kind::Other;
    }
}

bool ShowsPage(int netError) {
    return netError != 0 && netError != kAborted;
}

QString PageHtml(const QUrl& url, Kind kind, int netError, const QString& engineText) {
    const QString host = Shortened(url.host(), kLongestShownAddress).toHtmlEscaped();
    QString what;
    switch (kind) {
    case Kind::NameNotResolved:
        what = QStringLiteral("找不到服务器 %1。请检查网址是否正确，以及网络连接是否正常。").arg(host);
        break;
    case Kind::Refused:
        what = QStringLiteral("无法连接到服务器 %1：连接被拒绝。服务器可能暂时没有运行。").arg(host);
        break;
    case Kind::TimedOut:
        what = QStringLiteral("连接服务器 %1 超时。请稍后再试。").arg(host);
        break;
    case Kind::Offline:
        what = QStringLiteral("网络未连接。请检查网线或无线网络后再试。");
        break;
    case Kind::Certificate:
        what = QStringLiteral("服务器 %1 的安全证书无效，为保护您的信息，已拒绝连接。").arg(host);
        break;
    case Kind::Other:
        what = QStringLiteral("无法打开此页面。");
        break;
    case Kind::ProcessEnded:
        what = QStringLiteral("显示此页面的浏览器进程多次意外退出。");
        break;
    case Kind::Unresponsive:
        what = QStringLiteral("此页面长时间没有响应，已被停止。");
        break;
    }
    const QString after = RetriesByItself(kind) ? QStringLiteral("服务器恢复后，本页会自动重新打开。")
                                                : QStringLiteral("点击“重试”可再次打开本页。");
    // An address as long as a page may make one (near 2 MB) would not fit in the local page: it is shown cut,
    // and linked only while the page stays small.
    const QString full = url.toString(QUrl::FullyEncoded);
    const QString address = Shortened(full, kLongestShownAddress).toHtmlEscaped();
    const QString retry =
        full.size() <= kLongestLinkedAddress
            ? QStringLiteral("<a id=\"retry\" href=\"%1\">重试</a>").arg(full.toHtmlEscaped())
            : QString();
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"zarnik-failure-page\">"
               "<title>无法打开页面</title><style>"
               "body{font-family:sans-serif;margin:24px;color:#223;background:#f7fafd}"
               "h3{color:#1d4f91}.detail{color:#778;font-size:12px;overflow-wrap:anywhere}"
               // A small pane: one line, no scroll bars; the retry link before the reason, which is cut.
               "@media (max-height:160px),(max-width:260px){"
               "html,body{overflow:hidden}"
               "body{margin:4px 6px;font-size:12px;white-space:nowrap;"
               "display:flex;align-items:baseline;gap:6px}"
               "h3{margin:0;font-size:12px}p{margin:0}.detail{display:none}.retry{order:2}"
               "#reason{order:3;min-width:0;overflow:hidden;text-overflow:ellipsis;color:#556}}"
               "</style></head><body title=\"%1\">"
               "<h3 id=\"failure\">页面打开失败</h3><p id=\"reason\">%1</p>"
               "<p class=\"detail\">地址：%2<br>错误代码：%3 %4<br>%5</p>"
               "<p class=\"retry\">%6</p></body></html>")
        .arg(what, address, QString::number(netError), engineText.toHtmlEscaped(), after, retry);
}

bool RetriesByItself(Kind kind) {
    return kind != Kind::ProcessEnded && kind != Kind::Unresponsive;
}

int RetryDelayMs(int triesSoFar) {
    constexpr int kDelaysMs[] = {2'000, 4'000, 8'000, 16'000, 30'000};
    constexpr int kLastMs = 60'000;
    if (triesSoFar < 0) {
        return kDelaysMs[0];
    }
    return triesSoFar < static_cast<int>(std::size(kDelaysMs)) ? kDelaysMs[triesSoFar] : kLastMs;
}

} // namespace load_failure

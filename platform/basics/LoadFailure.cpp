#include "platform/basics/LoadFailure.h"
#include "platform/basics/TextCut.h"

#include <iterator>

namespace load_failure {

namespace {
constexpr int kAborted = -3;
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

namespace {

// What failed, said in full where there is room.
QString Reason(Kind kind, const QString& host) {
    switch (kind) {
    case Kind::NameNotResolved:
        return QStringLiteral("找不到服务器 %1。请检查网址是否正确，以及网络连接是否正常。").arg(host);
    case Kind::Refused:
        return QStringLiteral("无法连接到服务器 %1：连接被拒绝。服务器可能暂时没有运行。").arg(host);
    case Kind::TimedOut:
        return QStringLiteral("连接服务器 %1 超时。请稍后再试。").arg(host);
    case Kind::Offline:
        return QStringLiteral("网络未连接。请检查网线或无线网络后再试。");
    case Kind::Certificate:
        return QStringLiteral("服务器 %1 的安全证书无效，为保护您的信息，已拒绝连接。").arg(host);
    case Kind::Other:
        return QStringLiteral("无法打开此页面：与服务器 %1 的通信出错。").arg(host);
    case Kind::ProcessEnded:
        return QStringLiteral("显示此页面的浏览器进程多次意外退出。");
    case Kind::Unresponsive:
        return QStringLiteral("此页面长时间没有响应，已被停止。");
    }
    return {};
}

} // namespace

QString BriefReason(Kind kind) {
    switch (kind) {
    case Kind::NameNotResolved:
        return QStringLiteral("找不到服务器");
    case Kind::Refused:
        return QStringLiteral("连接被拒绝");
    case Kind::TimedOut:
        return QStringLiteral("连接超时");
    case Kind::Offline:
        return QStringLiteral("网络未连接");
    case Kind::Certificate:
        return QStringLiteral("证书无效");
    case Kind::Other:
        return QStringLiteral("通信出错");
    case Kind::ProcessEnded:
        return QStringLiteral("浏览器进程退出");
    case Kind::Unresponsive:
        return QStringLiteral("页面没有响应");
    }
    return {};
}

QString SupportCode(int netError, const QString& engineText) {
    if (netError == 0) {
        return engineText;
    }
    const QString number = QString::number(netError);
    return engineText.isEmpty() ? number : QStringLiteral("%1（%2）").arg(engineText, number);
}

QString PageHtml(const QUrl& url, Kind kind, int netError, const QString& engineText) {
    const QString what = Reason(kind, CutMarked(url.host(), kLongestShownAddress).toHtmlEscaped());
    const QString after = RetriesByItself(kind) ? QStringLiteral("服务器恢复后，本页会自动重新打开。")
                                                : QStringLiteral("点击“重试”可再次打开本页。");
    // An address as long as a page may make one (near 2 MB) would not fit in the local page: it is shown cut,
    // and linked only while the page stays small.
    const QString full = url.toString(QUrl::FullyEncoded);
    const QString address = CutMarked(full, kLongestShownAddress).toHtmlEscaped();
    const QString retry =
        full.size() <= kLongestLinkedAddress
            ? QStringLiteral("<a id=\"retry\" href=\"%1\">重试</a>").arg(full.toHtmlEscaped())
            : QString();
    // The reason in Chinese first; the engine's own code after it, for whoever helps the user.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"zarnik-failure-page\">"
               "<title>无法打开页面</title><style>"
               "body{font-family:sans-serif;margin:24px;color:#223;background:#f7fafd}"
               "h3{color:#1d4f91}#brief{display:none}"
               ".detail{color:#778;font-size:12px;overflow-wrap:anywhere}"
               // A narrow column (the category list): the heading, the brief reason and the retry link on
               // lines of their own, wrapped within the column; the whole reason in the tooltip.
               "@media (max-width:260px){"
               "html,body{overflow:hidden}body{margin:6px;font-size:12px}"
               "h3{margin:0 0 4px;font-size:13px}p{margin:0 0 4px}"
               "#reason,.detail{display:none}#brief{display:block;color:#556}}"
               // A strip (the header): one line, the brief reason after the heading, then the retry link.
               "@media (max-height:160px){"
               "html,body{overflow:hidden}"
               "body{margin:4px 6px;font-size:12px;white-space:nowrap;"
               "display:flex;align-items:baseline;gap:6px}"
               "h3{margin:0;font-size:12px}p{margin:0}#reason,.detail{display:none}"
               "#brief{display:block;color:#556;overflow:hidden;text-overflow:ellipsis}}"
               "</style></head><body title=\"%1\">"
               "<h3 id=\"failure\">页面打开失败</h3><p id=\"reason\">%1</p><p id=\"brief\">%5</p>"
               "<p class=\"detail\">地址：%2<br>错误代码：%3<br>%4</p>"
               "<p class=\"retry\">%6</p></body></html>")
        .arg(what, address, SupportCode(netError, engineText).toHtmlEscaped(), after, BriefReason(kind),
             retry);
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

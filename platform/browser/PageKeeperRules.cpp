#include "platform/browser/PageKeeperRules.h"
#include "platform/basics/TextCut.h"

#include <QFile>
#include <QHash>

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

// The page's markup, kept among the library's resources in lines for reading: the page itself is those lines
// joined, each without the spaces around it (so a line never starts or ends where a space matters).
const QString& PageTemplate() {
    static const QString page = [] {
        QFile file(QStringLiteral(":/browser/FailurePage.html"));
        QString joined;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                joined += QString::fromUtf8(line.trimmed());
            }
        }
        return joined;
    }();
    return page;
}

// Puts each value in place of its {{name}} in one pass: a value that itself reads like a placeholder (an
// engine's text, an address) is left as it is. A name without a value stays as written.
QString Filled(const QString& page, const QHash<QString, QString>& values) {
    const QStringView text(page);
    QString out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u"{{", at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u"}}", open + 2);
        if (close < 0) {
            break;
        }
        const auto value = values.constFind(text.mid(open + 2, close - open - 2).toString());
        out += text.mid(at, open - at);
        out += value == values.cend() ? text.mid(open, close + 2 - open).toString() : *value;
        at = close + 2;
    }
    out += text.mid(at);
    return out;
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
    // The reason in Chinese first; the engine's own code after it, for whoever helps the user. A narrow
    // column (the category list) shows the heading, the brief reason and the retry link on lines of their
    // own; a strip (the header) shows them on one line; both have the whole reason in the tooltip.
    return Filled(PageTemplate(),
                  {
                      {QStringLiteral("reason"), what},
                      {QStringLiteral("address"), address},
                      {QStringLiteral("code"), SupportCode(netError, engineText).toHtmlEscaped()},
                      {QStringLiteral("after"), after},
                      {QStringLiteral("brief"), BriefReason(kind)},
                      {QStringLiteral("retry"), retry},
                  });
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

namespace page_life {

Recovery AfterProcessEnded(int endsInARow, bool hung) {
    constexpr int kPausesMs[] = {0, 2'000, 8'000};
    if (endsInARow < 1) {
        endsInARow = 1;
    }
    if (hung || endsInARow > static_cast<int>(std::size(kPausesMs))) {
        return {true, 0};
    }
    return {false, kPausesMs[endsInARow - 1]};
}

} // namespace page_life

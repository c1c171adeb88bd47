#include "platform/browser/DownloadRules.h"

#include <QFileInfo>

#include <string_view>

namespace download_rules {

namespace {

// What most Linux file systems hold in one name.
constexpr qsizetype kLongestNameBytes = 255;
// An extension longer than this is no extension worth keeping at a cut.
constexpr qsizetype kLongestKeptExtension = 16;

bool Forbidden(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format: // bidirectional marks and overrides, zero-width characters
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    // Characters other systems do not take in a file name, as the engine replaces them everywhere.
    return c < 0x80 && std::string_view("\"*:<>?|").find(static_cast<char>(c)) != std::string_view::npos;
}

// Cuts `name` to kLongestNameBytes of UTF-8, whole characters only, keeping a short extension.
QString CutToFit(const QString& name) {
    if (name.toUtf8().size() <= kLongestNameBytes) {
        return name;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension =
        dot > 0 && name.size() - dot <= kLongestKeptExtension ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - extension.size());
    const qsizetype room = kLongestNameBytes - extension.toUtf8().size();
    qsizetype bytes = 0;
    qsizetype kept = 0;
    for (const char32_t c : stem.toUcs4()) {
        const qsizetype size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > room) {
            break;
        }
        bytes += size;
        kept += c >= 0x10000 ? 2 : 1;
    }
    return stem.left(kept) + extension;
}

} // namespace

QString SafeFileName(const QString& suggested) {
    QString name;
    name.reserve(suggested.size());
    for (const char32_t c : suggested.toUcs4()) {
        if (Forbidden(c)) {
            name += QLatin1Char('_');
        } else {
            name += QString::fromUcs4(&c, 1);
        }
    }
    // Dots and spaces at the start go: never a hidden file, never "." or "..".
    qsizetype first = 0;
    while (first < name.size() && (name[first] == QLatin1Char('.') || name[first].isSpace())) {
        ++first;
    }
    name.remove(0, first);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    name = CutToFit(name);
    // Spaces and dots at the end, which some systems cut silently, become "-" (as many, so the name still
    // fits).
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == QLatin1Char('.') || name[end - 1].isSpace())) {
        --end;
    }
    name = name.left(end) + QString(name.size() - end, QLatin1Char('-'));
    return name.isEmpty() ? QStringLiteral("download") : name;
}

QString StartFolder(const QString& preferred, const QString& home) {
    const QFileInfo folder(preferred);
    if (!preferred.isEmpty() && folder.isAbsolute() && folder.isDir()) {
        return preferred;
    }
    return home;
}

QString ReasonText(int reason) {
    // The engine's codes; they follow the browser's download interrupt reasons and do not change.
    struct Row {
        int reason;
        QStringView text;
    };
    static constexpr Row kReasons[] = {
        {1, u"无法写入文件"},
        {2, u"没有写入该文件夹的权限"},
        {3, u"磁盘空间不足"},
        {5, u"文件名或路径太长"},
        {6, u"文件太大，该磁盘无法保存"},
        {7, u"文件含有病毒"},
        {10, u"文件暂时无法写入"},
        {11, u"文件被系统阻止"},
        {12, u"文件未通过安全检查"},
        {13, u"文件不完整"},
        {14, u"文件校验不符"},
        {20, u"网络错误，连接中断"},
        {21, u"网络超时"},
        {22, u"网络已断开"},
        {23, u"服务器已关闭"},
        {24, u"网络请求无效"},
        {30, u"服务器出错"},
        {31, u"服务器不支持断点续传"},
        {33, u"服务器上没有该文件"},
        {34, u"服务器要求授权"},
        {35, u"服务器证书有问题"},
        {36, u"服务器拒绝访问"},
        {37, u"无法连接服务器"},
        {38, u"服务器发送的文件不完整"},
        {39, u"服务器把下载转到了其他网站"},
        {40, u"已取消"},
        {41, u"程序已关闭"},
        {50, u"程序意外结束"},
    };
    for (const Row& row : kReasons) {
        if (row.reason == reason) {
            return row.text.toString();
        }
    }
    return QStringLiteral("未知错误（代码 %1）").arg(reason);
}

Permit::Next Permit::Request() const {
    if (asked_ == 0) {
        return Next::AskWhere;
    }
    if (!several_) {
        return Next::AskSeveralFirst;
    }
    return *several_ ? Next::AskWhere : Next::Refuse;
}

} // namespace download_rules

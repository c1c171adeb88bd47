/*
 * Turns a package manager's error code and text into a Kind, and a Kind into a log name and a
 * message for the user. Classify runs its tests in a fixed order, each checking the PackageKit
 * code, phrases in the details, or both, and the first test that passes decides.
 * ConcernsOtherRepository looks at the addresses named in the details.
 */
#include "upgrader/Failure.h"

#include <QRegularExpression>
#include <initializer_list>

namespace upgrader {

namespace {

// PackageKit's error codes (its PkErrorEnum, as sent in the transaction's ErrorCode signal).
enum PkError : unsigned {
    kNoNetwork = 2,
    kGpgFailure = 5,
    kPackageNotFound = 8,
    kPackageDownloadFailed = 10,
    kRepoNotFound = 19,
    kCannotGetLock = 26,
    kNoPackagesToUpdate = 27,
    kBadGpgSignature = 30,
    kMissingGpgSignature = 31,
    kRepoNotAvailable = 37,
    kAllPackagesAlreadyInstalled = 41,
    kNoMoreMirrorsToTry = 43,
    kNoSpaceOnDevice = 46,
    // Taking the header's constant means a policy refusal reported by the call's reply and one
    // sent as ErrorCode both reach the same Classify branch.
    kNotAuthorized = kNotAuthorizedCode,
    kUpdateNotFound = 49,
    kCannotInstallRepoUnsigned = 50,
    kCannotUpdateRepoUnsigned = 51,
    kCannotFetchSources = 64,
    kLockRequired = 67,
};

bool Among(unsigned code, std::initializer_list<unsigned> codes) {
    for (const unsigned c : codes) {
        if (c == code) {
            return true;
        }
    }
    return false;
}

// True when any of the phrases occurs anywhere in the details, ignoring case.
bool Says(const QString& details, std::initializer_list<const char*> phrases) {
    for (const char* phrase : phrases) {
        if (details.contains(QLatin1String(phrase), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Kind::Other breaks out to the shared return, which also gives "other" for a value outside the
// enum.
const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::NoPackageManager:
        return "no package manager";
    case Kind::Unreachable:
        return "repository unreachable";
    case Kind::Signature:
        return "signature";
    case Kind::NotAuthorized:
        return "not authorised";
    case Kind::Locked:
        return "locked";
    case Kind::DiskFull:
        return "disk full";
    case Kind::NoNewer:
        return "no newer package";
    case Kind::Other:
        break;
    }
    return "other";
}

// The order decides overlapping cases. For example, kCallFailedCode with details saying both
// "Failed to fetch" and "NO_PUBKEY" is a Signature failure, because that test comes before the
// Unreachable one. Disk-full text outranks both.
Kind Classify(unsigned code, const QString& details) {
    if (code == kNoPackageManagerCode) {
        return Kind::NoPackageManager;
    }
    // The package manager's generic codes hide the cause in their text (APT's own words).
    if (code == kNoSpaceOnDevice || Says(details, {"No space left on device", "enough free space"})) {
        return Kind::DiskFull;
    }
    if (Among(code, {kGpgFailure, kBadGpgSignature, kMissingGpgSignature, kCannotInstallRepoUnsigned,
                     kCannotUpdateRepoUnsigned}) ||
        Says(details, {"NO_PUBKEY", "BADSIG", "signatures were invalid", "is not signed",
                       "public key is not available"})) {
        return Kind::Signature;
    }
    // Authorisation and lock failures are recognised from the code alone; no phrase is matched for
    // them.
    if (code == kNotAuthorized) {
        return Kind::NotAuthorized;
    }
    if (Among(code, {kCannotGetLock, kLockRequired})) {
        return Kind::Locked;
    }
    if (Among(code, {kNoNetwork, kPackageDownloadFailed, kRepoNotFound, kRepoNotAvailable,
                     kNoMoreMirrorsToTry, kCannotFetchSources}) ||
        Says(details, {"Could not connect", "Failed to fetch", "Unable to connect", "Connection refused",
                       "Temporary failure resolving"})) {
        return Kind::Unreachable;
    }
    if (Among(code, {kPackageNotFound, kNoPackagesToUpdate, kAllPackagesAlreadyInstalled, kUpdateNotFound})) {
        return Kind::NoNewer;
    }
    return Kind::Other;
}

// True only when the details name at least one address and none of them starts with the
// repository's address. Details with no address give false, so an unexplained failure is not
// passed over. With an empty repositoryUri no address counts as ours.
bool ConcernsOtherRepository(const QString& details, const QString& repositoryUri) {
    // Static so the pattern is compiled once. It takes one of the listed schemes, or mirror+ and a
    // word, followed by everything up to whitespace.
    static const QRegularExpression address(QStringLiteral("(https?|ftp|file|cdrom|mirror\\+\\w+)://\\S+"));
    // One trailing slash is dropped, so a source ending in "/apt/" still prefixes a named
    // ".../apt/dists...".
    const QString ours = repositoryUri.endsWith(QLatin1Char('/')) ? repositoryUri.chopped(1) : repositoryUri;
    bool namesOne = false;
    for (auto it = address.globalMatch(details); it.hasNext();) {
        const QString named = it.next().captured(0);
        if (!ours.isEmpty() && named.startsWith(ours)) {
            return false;
        }
        namesOne = true;
    }
    return namesOne;
}

// The text is built in three parts: the kind's sentence, an offer of the site when it is not
// blank, and always the assurance that the current version is unchanged.
QString Message(const Failure& failure, const QString& site) {
    QString what;
    switch (failure.kind) {
    case Kind::NoPackageManager:
        what = QStringLiteral(
            "这台电脑上没有软件包管理服务（PackageKit），无法自动升级。请管理员安装 packagekit 后重试。");
        break;
    case Kind::Unreachable:
        what = QStringLiteral("无法连接软件的更新源。请检查网络连接后重试。");
        break;
    case Kind::Signature:
        what = QStringLiteral(
            "软件更新源的签名不对或缺少验证密钥，为安全起见没有安装新版本。请联系软件提供者。");
        break;
    case Kind::NotAuthorized:
        what = QStringLiteral(
            "没有得到管理员授权（被拒绝或取消），没有安装新版本。请重试并输入管理员密码，或请管理员升级。");
        break;
    case Kind::Locked:
        what = QStringLiteral("另一个软件包管理程序一直占用着软件包数据库。请等它结束或关闭它后重试。");
        break;
    case Kind::DiskFull:
        what = QStringLiteral("磁盘空间不足，没有安装新版本。请清理磁盘后重试。");
        break;
    case Kind::NoNewer:
        what = QStringLiteral("软件更新源中还没有比当前版本更新的软件包。请稍后重试。");
        break;
    // For an unforeseen failure the package manager's own words are shown, trimmed and cut to 300
    // characters. With no words, a generic sentence is used.
    case Kind::Other:
        what = failure.details.trimmed().isEmpty()
                   ? QStringLiteral("升级没有完成。请重试。")
                   : QStringLiteral("升级没有完成：%1。请重试。").arg(failure.details.trimmed().left(300));
        break;
    }
    if (!site.trimmed().isEmpty()) {
        what += QStringLiteral("也可以到 %1 下载新版本。").arg(site.trimmed());
    }
    return what + QStringLiteral("当前版本没有改变，可以继续使用。");
}

} // namespace upgrader

#include "platform/basics/AdoConnection.h"

#include "platform/basics/AsciiText.h"
#include "platform/basics/JetHeader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// The provider's messages as the provider of a Chinese system words them (the messages are UTF-8, as every
// message bound for the error box is; the path is the folder's bytes as the system reports them).
std::string CannotOpen(const std::string& path) {
    return "Microsoft Jet 数据库引擎打不开文件'" + path +
           "'。 它已经被别的用户以独占方式打开，或没有查看数据的权限。";
}

// Another process holding a write lock on the file has it open exclusively.
bool LockedExclusively(int fd) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES);
}

bool PasswordMatches(const jet::Header& header, const AnsiString& given) {
    if (header.format == jet::Format::Jet3) {
        return header.jet3Password.empty() || header.jet3Password == given;
    }
    return header.jet4Password.empty() || header.jet4Password == ansi::ToWide(given).toStdU16String();
}

} // namespace

ConnectionString::ConnectionString(const AnsiString& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        const auto eq = text.find('=', pos);
        if (eq == std::string::npos) {
            break;
        }
        const std::string key = ascii::Lower(ascii::Trimmed(text.substr(pos, eq - pos)));
        size_t valueStart = text.find_first_not_of(" \t", eq + 1);
        std::string value;
        if (valueStart != std::string::npos && (text[valueStart] == '"' || text[valueStart] == '\'')) {
            // Quoted: up to the closing quote; a doubled quote stands for one.
            const char quote = text[valueStart];
            size_t at = valueStart + 1;
            for (;;) {
                const auto close = text.find(quote, at);
                if (close == std::string::npos) {
                    value += text.substr(at);
                    at = text.size();
                    break;
                }
                value += text.substr(at, close - at);
                if (close + 1 < text.size() && text[close + 1] == quote) {
                    value += quote;
                    at = close + 2;
                    continue;
                }
                at = close + 1;
                break;
            }
            pos = at >= text.size() ? std::string::npos : text.find(';', at);
        } else {
            const auto semi = text.find(';', eq + 1);
            value = ascii::Trimmed(
                text.substr(eq + 1, semi == std::string::npos ? std::string::npos : semi - eq - 1));
            pos = semi;
        }
        if (!key.empty() && !values_.count(key)) {
            values_[key] = value;
        }
        if (pos == std::string::npos) {
            break;
        }
        ++pos;
    }
}

AnsiString ConnectionString::Quote(const AnsiString& value) {
    if (value.find('"') == std::string::npos) {
        return '"' + value + '"';
    }
    if (value.find('\'') == std::string::npos) {
        return '\'' + value + '\'';
    }
    AnsiString quoted = "\"";
    for (const char c : value) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

AnsiString ConnectionString::Value(const std::string& key) const {
    const auto it = values_.find(ascii::Lower(key));
    return it == values_.end() ? AnsiString() : it->second;
}

AdoConnection::~AdoConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void AdoConnection::Open() {
    if (Connected()) {
        return;
    }
    const ConnectionString cs(connectionString_);
    if (ascii::Lower(cs.Value("Provider")) != "microsoft.jet.oledb.4.0") {
        Fail("未找到提供程序。该程序可能未正确安装。");
    }
    const std::string path = cs.Value("Data Source");
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        Fail("找不到文件 '" + path + "'。");
    }
    if (!S_ISREG(st.st_mode)) {
        Fail("'" + path +
             "'不是一个有效的路径。 请确认路径名称拼写是否正确，以及是否连接到文件所在的服务器。");
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        Fail(CannotOpen(path));
    }
    std::vector<std::uint8_t> page(jet::kJet4PageSize);
    size_t got = 0;
    while (got < page.size()) {
        const ssize_t n = ::pread(fd, page.data() + got, page.size() - got, static_cast<off_t>(got));
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    page.resize(got);
    const auto header = jet::ParseHeader(page);
    if (!header) {
        ::close(fd);
        Fail("不可识别的数据库格式 '" + path + "'。");
    }
    if (LockedExclusively(fd)) {
        ::close(fd);
        Fail(CannotOpen(path));
    }
    if (!PasswordMatches(*header, cs.Value("Jet OLEDB:Database Password"))) {
        ::close(fd);
        Fail("不是有效的密码。");
    }
    fd_ = fd;
}

#include "platform/widgets/SystemCalls.h"

#include "platform/browser/Schemes.h"
#include "platform/widgets/Errors.h"
#include "platform/widgets/WindowSystem.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

Q_LOGGING_CATEGORY(lcSystem, "zarnik.system")

QRect PosixSystemCalls::DesktopRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Only the primary screen, less the panels: a window as large as this covers that screen and leaves the
    // panels and any other screen alone.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void PosixSystemCalls::AnimateHideToCentre(QWidget& window, int milliseconds) {
    if (!window.isVisible()) {
        return;
    }
    const QRect start = window.geometry();
    QElapsedTimer clock;
    clock.start();
    // Shrink the visible area towards the centre with a mask, frame by frame, then hide. Nothing else runs
    // meanwhile: no event is processed, so no timer, browser event or network answer can act during the
    // close. Painting the window sends each new shape to the display.
    while (clock.elapsed() < milliseconds) {
        const double left = 1.0 - static_cast<double>(clock.elapsed()) / milliseconds;
        const int w = static_cast<int>(start.width() * left);
        const int h = static_cast<int>(start.height() * left);
        window.setMask(
            QRegion((start.width() - w) / 2, (start.height() - h) / 2, std::max(w, 1), std::max(h, 1)));
        window.repaint();
        QThread::msleep(15);
    }
    window.hide();
    window.clearMask();
}

void PosixSystemCalls::ExitProcess(int code) {
    // From here on no handler of the program runs, and no window of it is seen, while the engine writes
    // out what it keeps.
    MarkProcessEnding();
    window_system::TakeAllOffScreen();
    if (beforeExit) {
        // Ending the process goes on whatever failed; what was not written out is told in the log and in
        // the exit status, the only traces left once the windows are gone.
        try {
            beforeExit();
        } catch (const std::exception& e) {
            qCCritical(lcSystem, "what the program keeps was not written out before the end: %s", e.what());
            code = code == 0 ? 1 : code;
        } catch (...) {
            qCCritical(lcSystem, "what the program keeps was not written out before the end");
            code = code == 0 ? 1 : code;
        }
    }
    ::_exit(code);
}

std::string PosixSystemCalls::NativeProgramName(const std::string& name) {
    // The one program the program starts by a Windows name: the hand-over's upgrader. The package brings
    // its own beside the program; on Windows the same name starts the maker's.
    return name == "Upgrading.exe" ? "zarnik-upgrader" : std::string();
}

std::string PosixSystemCalls::FindProgram(const std::string& name, const std::string& programDir,
                                          const std::string& currentDir, const std::string& pathVariable) {
    std::string found = FindExactly(name, programDir, currentDir, pathVariable);
    const std::string native = NativeProgramName(name);
    if (found.empty() && !native.empty()) {
        found = FindExactly(native, programDir, currentDir, pathVariable);
    }
    return found;
}

std::string PosixSystemCalls::FindExactly(const std::string& name, const std::string& programDir,
                                          const std::string& currentDir, const std::string& pathVariable) {
    const auto runnable = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) {
        return runnable(name) ? name : std::string();
    }
    std::vector<std::string> dirs{programDir, currentDir};
    size_t start = 0;
    while (start <= pathVariable.size()) {
        const auto colon = pathVariable.find(':', start);
        const auto end = colon == std::string::npos ? pathVariable.size() : colon;
        if (end > start) {
            dirs.push_back(pathVariable.substr(start, end - start));
        }
        start = end + 1;
    }
    for (const auto& dir : dirs) {
        std::string path = std::string(dir).append("/").append(name);
        if (!dir.empty() && runnable(path)) {
            return path;
        }
    }
    return {};
}

bool PosixSystemCalls::StartHidden(const AnsiString& commandLine) {
    // The command line is one bare program name; arguments are not used by the program.
    const char* path = ::getenv("PATH");
    const std::string found = FindProgram(commandLine, QCoreApplication::applicationDirPath().toStdString(),
                                          CurrentDirectory(), path ? path : "");
    if (found.empty()) {
        qCWarning(lcSystem, "%s was not found beside the program, in the current folder or on PATH",
                  commandLine.c_str());
        return false;
    }
    // Each step of the start can fail (memory, a full process table); every failure is told, none taken
    // for a start.
    posix_spawn_file_actions_t actions;
    if (const int failure = posix_spawn_file_actions_init(&actions); failure != 0) {
        qCWarning(lcSystem, "%s could not be started: %s", found.c_str(), std::strerror(failure));
        return false;
    }
    posix_spawnattr_t attr;
    if (const int failure = posix_spawnattr_init(&attr); failure != 0) {
        posix_spawn_file_actions_destroy(&actions);
        qCWarning(lcSystem, "%s could not be started: %s", found.c_str(), std::strerror(failure));
        return false;
    }
    std::string arg0 = commandLine;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    int failure = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (failure == 0) {
        failure = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    }
    if (failure == 0) {
        failure = posix_spawn(&pid, found.c_str(), &actions, &attr, argv, environ);
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        qCWarning(lcSystem, "%s could not be started: %s", found.c_str(), std::strerror(failure));
        return false;
    }
    return true;
}

namespace {

// What the desktop's opener would run or install rather than show: programs, scripts (their types derive
// from the executable type), launchers, installers and packages.
constexpr const char* kRunnableTypes[] = {
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-pie-executable",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-ms-ne-executable",
    "application/x-msi",
    "application/x-ms-shortcut",
    "application/x-java-archive",
    "application/x-java-jnlp-file",
    "application/vnd.appimage",
    "application/vnd.flatpak",
    "application/vnd.flatpak.ref",
    "application/vnd.flatpak.repo",
    "application/vnd.debian.binary-package",
    "application/x-rpm",
    "application/x-bat",
    "application/x-msdownload",
};

bool IsRunnableType(const QMimeType& type) {
    return std::any_of(std::begin(kRunnableTypes), std::end(kRunnableTypes),
                       [&](const char* name) { return type.inherits(QLatin1String(name)); });
}

} // namespace

bool PosixSystemCalls::IsLocalDocument(const QString& path) {
    struct stat st {};
    const QByteArray local = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) {
        return false;
    }
    // The opener judges by the name and by the content: neither may say "program".
    const QMimeDatabase types;
    return !IsRunnableType(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension)) &&
           !IsRunnableType(types.mimeTypeForFile(path, QMimeDatabase::MatchContent));
}

QUrl PosixSystemCalls::OpenTarget(const AnsiString& target, const QString& currentDir) {
    const QString wide = ansi::ToWide(target).trimmed();
    if (wide.isEmpty()) {
        return {};
    }
    // The text comes from a file anyone may edit, and the desktop's opener would just as well run a local
    // program or open a network share: only what is meant to be read or written to passes.
    QUrl url = QUrl::fromUserInput(wide, currentDir);
    if (!url.isValid()) {
        return {};
    }
    if (schemes::HasWebScheme(url)) {
        return url.host().isEmpty() ? QUrl() : url;
    }
    if (url.scheme() == QLatin1String("mailto")) {
        return url.path().isEmpty() ? QUrl() : url;
    }
    if (url.isLocalFile() && url.host().isEmpty() && IsLocalDocument(url.toLocalFile())) {
        return url;
    }
    return {};
}

void PosixSystemCalls::ShellOpen(const AnsiString& target) {
    const QUrl url = OpenTarget(target, QDir::currentPath());
    if (url.isEmpty()) {
        if (!target.empty()) {
            qCWarning(lcSystem) << "neither a web or mail address nor a local document, not opened:"
                                << ansi::ToWide(target);
        }
        return;
    }
    if (!QDesktopServices::openUrl(url)) {
        qCWarning(lcSystem) << "the desktop could not open" << url.toString();
    }
}

QDateTime PosixSystemCalls::Now() {
    return QDateTime::currentDateTime();
}

AnsiString PosixSystemCalls::CurrentDirectory() {
    // Any length; empty when the folder cannot be named (removed, or not readable).
    std::unique_ptr<char, decltype(&::free)> path(::getcwd(nullptr, 0), ::free);
    return path ? AnsiString(path.get()) : AnsiString();
}

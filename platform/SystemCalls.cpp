#include "platform/SystemCalls.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <climits>
#include <cstdlib>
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
    if (beforeExit) {
        try {
            beforeExit();
        } catch (...) {
            // Ending the process goes on whatever failed.
        }
    }
    ::_exit(code);
}

std::string PosixSystemCalls::FindProgram(const std::string& name, const std::string& programDir,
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
        if (!dir.empty() && runnable(dir + "/" + name)) {
            return dir + "/" + name;
        }
    }
    return {};
}

void PosixSystemCalls::StartHidden(const AnsiString& commandLine) {
    // The command line is one bare program name; arguments are not used by the program.
    const char* path = ::getenv("PATH");
    const std::string found = FindProgram(commandLine, QCoreApplication::applicationDirPath().toStdString(),
                                          CurrentDirectory(), path ? path : "");
    if (found.empty()) {
        qCWarning(lcSystem, "%s was not found beside the program, in the current folder or on PATH",
                  commandLine.c_str());
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::string arg0 = commandLine;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, found.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
}

QUrl PosixSystemCalls::WebAddress(const AnsiString& target) {
    const QString wide = ansi::ToWide(target).trimmed();
    if (wide.isEmpty()) {
        return {};
    }
    // Only the web: the text comes from a file anyone may edit, and the desktop's opener would just as well
    // run a local program or open a network share.
    const QUrl url = QUrl::fromUserInput(wide);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return {};
    }
    return url;
}

void PosixSystemCalls::ShellOpen(const AnsiString& target) {
    const QUrl url = WebAddress(target);
    if (url.isEmpty()) {
        if (!target.empty()) {
            qCWarning(lcSystem) << "not a web address, not opened:" << ansi::ToWide(target);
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

#pragma once

#include "platform/basics/AnsiText.h"

#include <QDateTime>
#include <QRect>
#include <QUrl>
#include <functional>

class QWidget;

// Thrown by a SystemCalls whose ExitProcess cannot really end the process (a test double), so that nothing
// after the process end runs; deliberately not a std::exception, which the program's own guards swallow.
struct ProcessEnded {};

// The operating-system calls the program makes, behind one seam so that tests can record them.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    // The desktop window's rectangle: the primary screen's area the desktop's panels leave.
    virtual QRect DesktopRect() = 0;
    // Hides `window` shrinking towards its centre; returns when the animation is over. A window that is not
    // visible is left alone.
    virtual void AnimateHideToCentre(QWidget& window, int milliseconds) = 0;
    // Ends the process at once: no destructors, no framework shutdown.
    virtual void ExitProcess(int code) = 0;
    // Starts a program without a window and without waiting; a bare name is searched beside the program,
    // then in the current directory, then on PATH. False when the program could not be started (not found,
    // not runnable; logged).
    virtual bool StartHidden(const AnsiString& commandLine) = 0;
    // Opens an address or a file with the desktop's handler: a web address (http, https), a mail address
    // (mailto) or an existing local document that is not a program; anything else, and a failure, is
    // logged, not reported.
    virtual void ShellOpen(const AnsiString& target) = 0;
    virtual QDateTime Now() = 0;
    // The current directory exactly as the system reports it.
    virtual AnsiString CurrentDirectory() = 0;
};

// The real calls on a POSIX desktop.
class PosixSystemCalls final : public SystemCalls {
public:
    // Runs just before the process ends, to let what keeps data of the user's write it out.
    std::function<void()> beforeExit;

    QRect DesktopRect() override;
    void AnimateHideToCentre(QWidget& window, int milliseconds) override;
    void ExitProcess(int code) override;
    bool StartHidden(const AnsiString& commandLine) override;
    void ShellOpen(const AnsiString& target) override;
    QDateTime Now() override;
    AnsiString CurrentDirectory() override;

    // The address ShellOpen opens for `target` (a relative file name is taken from `currentDir`); empty when
    // it is none of those ShellOpen opens.
    static QUrl OpenTarget(const AnsiString& target, const QString& currentDir);
    // An existing regular file that nothing would run: no execute permission, and not a program, script,
    // launcher or installer by its name or its content.
    static bool IsLocalDocument(const QString& path);
    // Where a bare program name is found, in the search order above, else where the program that stands for
    // it on this system is found; empty when nowhere.
    static std::string FindProgram(const std::string& name, const std::string& programDir,
                                   const std::string& currentDir, const std::string& pathVariable);
    // The name of the program that stands here for a Windows program the program starts (the package's
    // upgrader for "Upgrading.exe"); empty for any other name.
    static std::string NativeProgramName(const std::string& name);

private:
    static std::string FindExactly(const std::string& name, const std::string& programDir,
                                   const std::string& currentDir, const std::string& pathVariable);
};

#pragma once

#include <QString>
#include <optional>

// How the files pages offer are saved: where the save dialog starts, what a failure is called, and how
// many save dialogs one page may raise. Plain rules, so that a page offering files in a loop cannot keep the
// user busy and a failure always has words.
namespace download_rules {

// The folder a save dialog starts in: `preferred` (the user's downloads or documents folder) when it is an
// existing folder, else `home`. Never the current directory: that is the installation folder, and a dialog
// given a folder that does not exist starts there.
QString StartFolder(const QString& preferred, const QString& home);

// The name a file the server offers is first offered under: a plain file name, whatever the server sent,
// made safe the way the engine makes a suggested name safe. Every character that is a control or format
// character (bidirectional marks included) or one a file name must not hold becomes "_"; spaces and dots at
// the end become "-"; dots at the start go, so the file is never hidden; path separators become "-", so the
// name never leaves the folder it is saved in; and a name longer than a file system holds is cut before its
// extension. Nothing left is "download".
QString SafeFileName(const QString& suggested);

// Why a download stopped, in words for the user; `reason` is the engine's interrupt reason code.
QString ReasonText(int reason);

// The save dialogs of one page's document. The first file it offers is asked for at once; before the second,
// the page is asked once whether it may download several files, and the answer holds for the document.
class Permit {
public:
    enum class Next { AskWhere, AskSeveralFirst, Refuse };

    Next Request() const;
    // A save dialog was shown for one of the page's files.
    void Asked() { ++asked_; }
    void SeveralAnswered(bool allowed) { several_ = allowed; }
    // Another document came into the page: its files start afresh.
    void Reset() { *this = Permit(); }

private:
    int asked_ = 0;
    std::optional<bool> several_;
};

} // namespace download_rules

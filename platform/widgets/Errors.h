#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

class Dialogs;

// The text the error box shows for an exception message: a period is added when the last character sorts
// above "." (a letter, a digit, a colon, a CJK character), so messages that end in one are not doubled.
QString ErrorBoxText(const QString& message);

// Every event handler runs through here: an exception that leaves it is shown in the error box and the
// program goes on; nothing ever crosses into Qt's event loop. Once the process is ending, no handler runs.
void RunGuarded(Dialogs& dialogs, const std::function<void()>& handler) noexcept;

// From here on the process is ending: whatever events are still processed (while the browser engine writes
// its data) reach no handler.
void MarkProcessEnding() noexcept;
bool IsProcessEnding() noexcept;

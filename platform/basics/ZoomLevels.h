#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The text size a user chose, kept per pane and site the way browsers keep it per host, and carried across
// starts in a small file of its own beside the engine's profile.
namespace zoom {

constexpr int kNormal = 100;

// The sizes Ctrl+plus and Ctrl+minus go through, in percent: the next larger or smaller one, staying at the
// ends; a size between two steps goes to the neighbouring step.
int Larger(int percent);
int Smaller(int percent);
// Whether `percent` is one of the steps.
bool IsStep(int percent);

class Levels {
public:
    // The chosen size for `site` (a host name) in `pane` (a name the program gives each pane); normal when
    // none was chosen.
    int Level(const QString& pane, const QString& site) const;
    // Remembers a size; the normal size forgets the choice. The most recent choices are kept when there are
    // more than the file holds.
    void Set(const QString& pane, const QString& site, int percent);

    // The file's contents: a header line, then one choice a line (size, pane, site, separated by tabs).
    QByteArray Serialize() const;
    // Reads what Serialize wrote, taking every line that is whole and sound and passing over the rest, so
    // a damaged or foreign file costs at most the choices it damaged. Reads the first kMaxFileBytes only.
    static Levels Parse(const QByteArray& text);

    static constexpr int kMaxEntries = 500;
    static constexpr int kMaxFileBytes = 128 * 1024;
    static constexpr int kMaxNameLength = 255;

private:
    struct Entry {
        QString pane;
        QString site;
        int percent;
    };
    std::vector<Entry> entries_; // oldest first
};

// Reads the levels kept in `path`; none when the file is missing or unreadable.
Levels Load(const QString& path);
// Writes the levels to `path` whole or not at all: a crash or a full disk leaves the previous file as it
// was. False when the file could not be written.
bool Save(const Levels& levels, const QString& path);

} // namespace zoom

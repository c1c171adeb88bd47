#include "platform/basics/ZoomLevels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <iterator>

namespace zoom {

namespace {

constexpr std::array kSteps = {25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500};
const QByteArray kHeader = QByteArrayLiteral("# zarnik zoom levels 1");

bool SoundName(const QString& name) {
    if (name.isEmpty() || name.size() > Levels::kMaxNameLength) {
        return false;
    }
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

int Larger(int percent) {
    const auto it = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
    return it == kSteps.end() ? kSteps.back() : *it;
}

int Smaller(int percent) {
    const auto it = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
    return it == kSteps.begin() ? kSteps.front() : *std::prev(it);
}

bool IsStep(int percent) {
    return std::binary_search(kSteps.begin(), kSteps.end(), percent);
}

int Levels::Level(const QString& pane, const QString& site) const {
    for (const Entry& entry : entries_) {
        if (entry.pane == pane && entry.site == site) {
            return entry.percent;
        }
    }
    return kNormal;
}

void Levels::Set(const QString& pane, const QString& site, int percent) {
    std::erase_if(entries_, [&](const Entry& e) { return e.pane == pane && e.site == site; });
    if (percent == kNormal || !IsStep(percent) || !SoundName(pane) || !SoundName(site)) {
        return;
    }
    entries_.push_back({pane, site, percent});
    if (entries_.size() > kMaxEntries) {
        entries_.erase(entries_.begin(), entries_.end() - kMaxEntries);
    }
}

QByteArray Levels::Serialize() const {
    QByteArray text = kHeader + '\n';
    for (const Entry& entry : entries_) {
        text += QByteArray::number(entry.percent) + '\t' + entry.pane.toUtf8() + '\t' + entry.site.toUtf8() +
                '\n';
    }
    return text;
}

Levels Levels::Parse(const QByteArray& text) {
    Levels levels;
    const QList<QByteArray> lines = text.left(kMaxFileBytes).split('\n');
    // The last piece is whole only when the text ended with a line break.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 3) {
            continue;
        }
        bool number = false;
        const int percent = fields[0].toInt(&number);
        const QString pane = QString::fromUtf8(fields[1]);
        const QString site = QString::fromUtf8(fields[2]);
        // Bytes that are not UTF-8 come back as replacement characters: such a line was damaged.
        if (number && pane.toUtf8() == fields[1] && site.toUtf8() == fields[2]) {
            levels.Set(pane, site, percent);
        }
    }
    return levels;
}

Levels Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return Levels::Parse(file.read(Levels::kMaxFileBytes));
}

bool Save(const Levels& levels, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    // Written beside the file and put in its place only when whole and on disk. Unbuffered: a write that
    // fails (a full disk) must fail here, where the file can still be given up, and not in the flush of the
    // commit, which ignores a failure and would put a cut-off file in the old one's place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray text = levels.Serialize();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
    }
    return file.commit();
}

} // namespace zoom

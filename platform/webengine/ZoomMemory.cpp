#include "platform/webengine/ZoomMemory.h"

#include "platform/webengine/EngineLog.h"

#include <utility>

namespace {
constexpr int kSaveDelayMs = 500;
}

ZoomMemory::ZoomMemory(const QString& folder, QObject* parent)
    : QObject(parent), path_(folder + QStringLiteral("/zoom-levels")), levels_(zoom::Load(path_)) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &ZoomMemory::Flush);
}

void ZoomMemory::Set(const QString& pane, const QString& site, int percent) {
    if (levels_.Level(pane, site) == percent) {
        return;
    }
    levels_.Set(pane, site, percent);
    unsaved_ = true;
    saveTimer_.start();
}

void ZoomMemory::Flush() {
    saveTimer_.stop();
    if (!std::exchange(unsaved_, false)) {
        return;
    }
    if (!zoom::Save(levels_, path_)) {
        // The choice still holds for this run; the file keeps the sizes it had.
        qCWarning(lcEngine) << "the text sizes could not be written to" << path_;
    }
}

#pragma once

#include "platform/basics/ZoomLevels.h"

#include <QObject>
#include <QTimer>

// The text sizes the user chose in the panes, per pane and site, kept in the user's data folder beside the
// engine's profile and read at start. A burst of changes (a turn of the wheel) is written once.
class ZoomMemory final : public QObject {
public:
    // Reads the file in `folder`.
    explicit ZoomMemory(const QString& folder, QObject* parent = nullptr);

    int Level(const QString& pane, const QString& site) const { return levels_.Level(pane, site); }
    void Set(const QString& pane, const QString& site, int percent);
    // Writes a change not yet written (the process is about to end).
    void Flush();

private:
    QString path_;
    zoom::Levels levels_;
    QTimer saveTimer_;
    bool unsaved_ = false;
};

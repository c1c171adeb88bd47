#pragma once

#include <QElapsedTimer>
#include <QUrl>

class Dialogs;
class QWidget;

// A page's link to another program's address (mailto:, an application's own scheme): the desktop's opener
// runs it only once the user agreed in a box. A page gets one such question at a time, and none for a while
// after the user said no, so that a page repeating the link by script cannot keep asking.
class ExternalLinks {
public:
    explicit ExternalLinks(Dialogs& dialogs) : dialogs_(dialogs) {}

    void Offer(QWidget* owner, const QUrl& url);

private:
    static constexpr qint64 kQuietAfterNoMs = 5000;

    Dialogs& dialogs_;
    bool asking_ = false;
    QElapsedTimer sinceNo_;
};

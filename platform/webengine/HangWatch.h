#pragma once

#include <QObject>

class EnginePage;
class QTimer;

// Notices a page that has stopped answering (a script that never ends); the engine reports no such thing.
// While the page has a live process it is asked a trivial question every so often; a question of the
// current document left unanswered for long is a hang. A page that waits for the user (a box it asked for,
// a print dialog) is not asked meanwhile; instead its process is looked at directly, because the engine
// reports nothing at all while such a box is open, not even the process's end.
class HangWatch final : public QObject {
    Q_OBJECT
public:
    explicit HangWatch(EnginePage& page);

    // While one of these lives, the page waits for the user and is not watched.
    class UserWait {
    public:
        explicit UserWait(HangWatch& watch);
        ~UserWait();
        UserWait(const UserWait&) = delete;
        UserWait& operator=(const UserWait&) = delete;

    private:
        HangWatch& watch_;
    };

    // Whether the page is waiting for the user (a box or a print dialog of its own is open).
    bool WaitingForUser() const { return userWaits_ > 0; }

    static constexpr int kAskEveryMs = 2'000;
    static constexpr int kHungAfterMs = 10'000;
    static constexpr int kLookWhileWaitingMs = 500;

Q_SIGNALS:
    void Hung();
    // The page's process ended while the page waited for the user.
    void GoneWhileWaiting();

private:
    void Tick();
    // Forgets the question in flight: the document it was put to is gone, or the page waited for the user.
    void Forget();

    EnginePage& page_;
    QTimer* timer_;
    int generation_ = 0;
    bool asking_ = false;
    int ticksAsking_ = 0;
    int userWaits_ = 0;
    qint64 waitingPid_ = 0;
};

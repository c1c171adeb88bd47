#pragma once

#include <QObject>

class PageHost;
class QTimer;

// Notices a page that has stopped answering (a script that runs long, a synchronous request to a slow
// server); the engine reports no such thing. While the page has a live process it is asked a trivial
// question every so often; when the current document has left its questions unanswered for long —
// one question, or one slow answer after another, as a page does that is busy all the time but for a
// moment now and then — `Unanswered` is raised and the user decides: wait on, or stop the page. A page
// may be working, so nothing is stopped unless the user says so; the question goes away once the page
// answers promptly again. A page that waits for the user (a box it asked for, a print dialog) is
// not asked meanwhile; instead its process is looked at directly, because the engine reports nothing at
// all while such a box is open, not even the process's end. While any box holds up the engine (see
// EngineHold) no page can answer, and the wait is not counted.
class HangWatch final : public QObject {
    Q_OBJECT
public:
    explicit HangWatch(PageHost& page);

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

    // The user's answers to `Unanswered`: wait a whole while again before asking again, or stop the page.
    void KeepWaiting();
    void StopPage();

    static constexpr int kAskEveryMs = 2'000;
    // Within the 15 to 30 s after which browsers ask; a page that works for 15 s is not asked about.
    static constexpr int kUnansweredAfterMs = 16'000;
    // An answer that took this long leaves the page as busy as it was.
    static constexpr int kSlowAnswerMs = 4'000;
    static constexpr int kLookWhileWaitingMs = 500;

Q_SIGNALS:
    // The page has not answered for kUnansweredAfterMs: the user is to be asked.
    void Unanswered();
    // The question is moot: the page answered after all, or its document or process went away.
    void Answered();
    // The user chose to stop the page.
    void Hung();
    // The page's process ended while the page waited for the user.
    void GoneWhileWaiting();

private:
    void Tick();
    // Forgets the question in flight: the document it was put to is gone, or the page waited for the user.
    void Forget();
    // The user's question, if one is open, is no longer needed.
    void Withdraw();
    void TookAnswer(int generation);

    PageHost& page_;
    QTimer* timer_;
    int generation_ = 0;
    bool asking_ = false;
    int ticksAsking_ = 0;
    // Ticks spent on the slow answers before the question in flight, one after another.
    int slowTicks_ = 0;
    bool userAsked_ = false;
    int userWaits_ = 0;
    qint64 waitingPid_ = 0;
};

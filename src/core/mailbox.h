#pragma once
// The way back to one thread (the owner, usually the GUI thread) from worker
// threads: calls queue up in a Mailbox under its mutex, and a content-free
// event wakes the owner's thread, which runs them in order (drain). The calls
// never travel through Qt's own event queue, whose locking ThreadSanitizer
// cannot see (Qt is not instrumented): everything they carry is handed over
// under this mutex. A worker may outlive the mailbox's owner; once closed,
// posting does nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace orvanti {

class Mailbox {
public:
    // `waker` lives on the owner's thread and drains this mailbox when woken
    // (MailboxWaker); set it before the first post.
    void open(QObject* waker)
    {
        const std::lock_guard lock(mutex_);
        waker_ = waker;
    }
    // Any thread. Dropped once the mailbox is closed.
    void post(std::function<void()> call)
    {
        const std::lock_guard lock(mutex_);
        if (!waker_)
            return;
        calls_.push_back(std::move(call));
        if (calls_.size() == 1)
            QCoreApplication::postEvent(waker_, new QEvent(wakeType()));
    }
    // On the owner's thread: runs the calls queued so far, in order.
    void drain()
    {
        std::deque<std::function<void()>> now;
        {
            const std::lock_guard lock(mutex_);
            now.swap(calls_);
        }
        for (auto& call : now)
            call();
    }
    // On the owner's thread, before the waker goes: later posts are dropped,
    // and so are the calls not run yet.
    void close()
    {
        const std::lock_guard lock(mutex_);
        waker_ = nullptr;
        calls_.clear();
    }

    static QEvent::Type wakeType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

private:
    std::mutex mutex_;
    QObject* waker_ = nullptr;                // under mutex_
    std::deque<std::function<void()>> calls_; // under mutex_
};

// Receives a mailbox's wake events on the owner's thread. It does not look
// at the event: its memory was written by the posting thread.
class MailboxWaker final : public QObject {
public:
    explicit MailboxWaker(Mailbox& box) : box_(box) {}

protected:
    void customEvent(QEvent*) override { box_.drain(); }

private:
    Mailbox& box_;
};

} // namespace orvanti

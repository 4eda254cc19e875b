#pragma once
#include "core/executor.h"
#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>

namespace orvanti {

// Writes files on its owner's executor, the latest bytes given for a path
// replacing any not yet written, so that a burst of keys costs one write.
// One job writes at a time, in the order given; each outcome comes back to
// the owner's thread through the executor's mailbox, as every other result
// of the owner's work does.
// The writes go through `write` (writeFileAtomic). A write that fails
// because another program holds the file (fileInUse) is tried again for
// inUseRetryFor before its failure is reported.
class BackgroundWriter {
public:
    using WriteFile = std::function<Status(const QString& path, const QByteArray& bytes)>;
    using Done = std::function<void(const QString& path, const Status& status, quint64 generation)>;
    static constexpr std::chrono::milliseconds inUseRetryFor{2000};
    // Bounds finish(): one write and its retries, with room for a slow disk.
    static constexpr std::chrono::milliseconds closeBound{inUseRetryFor + std::chrono::milliseconds(3000)};
    // `done` is called on the owner's thread (the one `executor` hands its
    // results to) after each write, with the path, the outcome and the
    // generation the bytes were given with (a generation passed over for
    // later bytes is never reported). The executor must outlive the writer.
    explicit BackgroundWriter(Executor& executor, Done done = {}, WriteFile write = {});
    // Reports nothing from then on; a write under way ends on its own.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // On the owner's thread; returns at once.
    void submit(const QString& path, const QByteArray& bytes, quint64 generation = 0);
    // Given and not yet reported to `done`.
    bool busy() const;
    // The owner's last moment (its window goes): waits at most `bound` for
    // the writes given so far, then calls `done` at once for each written,
    // instead of through the mailbox. True when nothing was left unwritten.
    bool finish(std::chrono::milliseconds bound = closeBound);
    // Blocks until nothing is pending or being written; gives the outcome of
    // the last write (ok when there was none). The reports still come
    // through the mailbox. For tests, never the GUI thread.
    Status waitIdle();

private:
    struct Pending {
        QString path;
        QByteArray bytes;
        quint64 generation = 0;
    };
    struct Report {
        QString path;
        Status status = Status::ok();
        quint64 generation = 0;
    };
    // Shared with the job that writes, which may outlive the writer.
    struct State {
        WriteFile write;
        mutable std::mutex mutex;
        std::condition_variable idle;
        QList<Pending> pending;  // under mutex
        QList<Report> written;   // under mutex: not yet handed to `done`
        bool scheduled = false;  // under mutex: a job to write them is given
        Status last = Status::ok(); // under mutex
    };
    static void writeAll(const std::shared_ptr<State>& state);
    static Status writeOnce(const State& state, const Pending& next);
    // On the owner's thread: hands what was written to `done`.
    void deliver();
    Executor& executor_;
    Done done_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    // Cleared by the destructor: a result handed back later finds no writer.
    std::shared_ptr<BackgroundWriter*> self_ = std::make_shared<BackgroundWriter*>(this);
};

} // namespace orvanti

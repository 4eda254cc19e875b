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

// Writes files on a thread of its own (an Executor's), the latest bytes
// given for a path replacing any not yet written, so that a burst of keys
// costs one write.
// The writes go through `write` (writeFileAtomic). A write that fails
// because another program holds the file (fileInUse) is tried again for
// inUseRetryFor before its failure is reported.
class BackgroundWriter {
public:
    using WriteFile = std::function<Status(const QString& path, const QByteArray& bytes)>;
    using Done = std::function<void(const QString& path, const Status& status, quint64 generation)>;
    static constexpr std::chrono::milliseconds inUseRetryFor{2000};
    // Bounds the wait of the destructor for what is pending: one write and
    // its retries, with room for a slow disk.
    static constexpr std::chrono::milliseconds closeBound{inUseRetryFor + std::chrono::milliseconds(3000)};
    // `done` is called on the writer's thread after each write with the
    // path, the outcome and the generation the bytes were given with (a
    // generation passed over for later bytes is never reported); it must not
    // call back into the writer.
    explicit BackgroundWriter(Done done = {}, WriteFile write = {});
    // Writes what is pending, waiting up to closeBound for it; a write
    // still under way then ends on its own, and still reports to `done`.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Returns at once.
    void submit(const QString& path, const QByteArray& bytes, quint64 generation = 0);
    // Blocks until nothing is pending or being written; gives the outcome of
    // the last write (ok when there was none). For tests and the command
    // line, never the GUI thread.
    Status waitIdle();

private:
    struct Pending {
        QString path;
        QByteArray bytes;
        quint64 generation = 0;
    };
    // Shared with the job that writes, which may outlive the writer.
    struct State {
        Done done;
        WriteFile write;
        std::mutex mutex;
        std::condition_variable idle;
        QList<Pending> pending; // under mutex
        bool scheduled = false; // under mutex: a job to write them is given
        Status last = Status::ok(); // under mutex
    };
    static void writeAll(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_ = std::make_shared<State>();
    Executor executor_{Executor::Options{1, Executor::Pending::finish, closeBound}};
};

} // namespace orvanti

#pragma once
#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvanti {

// Writes files on a thread of its own, the latest bytes given for a path
// replacing any not yet written, so that a burst of keys costs one write.
// The writes go through `write` (writeFileAtomic). A write that fails
// because another program holds the file (fileInUse) is tried again for
// inUseRetryFor before its failure is reported.
class BackgroundWriter {
public:
    using WriteFile = std::function<Status(const QString& path, const QByteArray& bytes)>;
    using Done = std::function<void(const QString& path, const Status& status, quint64 generation)>;
    static constexpr std::chrono::milliseconds inUseRetryFor{2000};
    // `done` is called on the writer's thread after each write with the
    // path, the outcome and the generation the bytes were given with (a
    // generation passed over for later bytes is never reported); it must not
    // call back into the writer.
    explicit BackgroundWriter(Done done = {}, WriteFile write = {});
    // Writes what is pending, then ends the thread.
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
    void run();
    struct Pending {
        QString path;
        QByteArray bytes;
        quint64 generation = 0;
    };
    Done done_;
    WriteFile write_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    QList<Pending> pending_;
    bool busy_ = false, stop_ = false;
    Status last_ = Status::ok();
    std::thread thread_;
};

} // namespace orvanti

/*
 * Records a take through a session while a source with known word marks plays, then locates the
 * word in that take. The constructor readies the session; record() arms the view with a file,
 * starts the take and runs the event loop. Progress callbacks inside that loop start the playback,
 * and record() afterwards reads the flags they left in the view.
 */
#include "support/voicekeytake.h"

#include "audio/wavfile.h"
#include "support/soundpath.h"
#include "support/window.h"

#include <QDir>

namespace orvanti::voicekeycorpus {

// Starts the source on the first block of the take: the capture runs, so
// all of the source that is played lands in the take.
struct WordRecorder::View final : SessionView {
    void showItem(const AppState&) override {}
    void showPicture(const Result<QImage>&) override {}
    void showPosition(const AppState&) override {}
    void audioStarted(AudioAction, double) override {}
    void audioProgress(AudioAction action, double, double) override
    {
        // Lets one recording block through per armed file; played is set before playOnce, so a
        // playback that fails to start is not retried on the next block.
        if (action != AudioAction::recording || played || file.empty())
            return;
        played = true;
        playing = soundpath::shared()->playOnce(file, error);
    }
    void audioEnded(AudioAction) override {}

    std::string file;
    bool played = false;
    bool playing = false;
    std::string error;
};

WordRecorder::WordRecorder() : view_(std::make_unique<View>())
{
    work_.list(QStringLiteral("lomira.csv"), 1);
    QDir().mkpath(QStringLiteral("picrecwav"));
    session_ = std::make_unique<Session>(st_, dialogs_, QSize(350, 400));
    session_->setView(view_.get());
    // A list that fails to load shows in record(): rec then refuses with a box.
    (void)session_->loadStartList();
    session_->nextsti();
}

WordRecorder::~WordRecorder()
{
    // Detached first, so nothing the session does during teardown reaches the view.
    session_->setView(nullptr);
    session_.reset();
}

std::string WordRecorder::dir() const { return work_.path().toStdString(); }

Result<WordTake> WordRecorder::record(const Source& source, int seconds)
{
    view_->file = source.file;
    view_->played = false;
    view_->playing = false;
    view_->error.clear();
    dialogs_.shown.clear();
    session_->rec(QString::number(seconds));
    const bool ended = testing::waitIdle(*session_);
    // Worked out before the early returns, so a source that started is waited for even when the
    // take fails; && skips the wait when none started.
    const bool played = view_->playing && soundpath::shared()->waitPlayed();
    if (!ended)
        return Result<WordTake>::fail(QStringLiteral("the take did not end"));
    if (!dialogs_.shown.isEmpty())
        return Result<WordTake>::fail(QStringLiteral("the take showed a box: ") + dialogs_.summary());
    if (!view_->played)
        return Result<WordTake>::fail(QStringLiteral("the take delivered no block"));
    if (!played)
        return Result<WordTake>::fail(QStringLiteral("the source did not play: ") + QString::fromStdString(view_->error));
    auto read = readWav(work_.file(QStringLiteral("picrecwav/w_1.wav")));
    if (!read)
        return Result<WordTake>::fail(read.error());
    WordTake t;
    t.take = std::move(read).value().samples;
    auto lag = sourceLag(t.take, source.mixed);
    if (!lag)
        return Result<WordTake>::fail(lag.error());
    t.lag = lag.value();
    // A lag of 1200 frames and a wordOnset of 8000 put the word's start at frame 9200.
    t.trueOnset = t.lag + source.wordOnset;
    t.trueEnd = t.lag + source.wordEnd;
    if (session_->lastTake())
        t.sessionOnsetMs = session_->lastTake()->voiceOnsetMs;
    return Result<WordTake>::ok(std::move(t));
}

} // namespace orvanti::voicekeycorpus

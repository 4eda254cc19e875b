#include "session/itemdisplay.h"

#include "session/texts.h"
#include "stimuli/stepping.h"

#include <QTimer>

#include <iostream>

namespace orvanti {

ItemDisplay::ItemDisplay(AppState& state, Dialogs& dlg, QSize pictureSize)
    : st(state), dialogs(dlg),
      prefetch_(pictureSize, state.keepAspect ? PictureFit::keepAspect : PictureFit::stretch)
{
}

void ItemDisplay::fitChanged()
{
    prefetch_.setFit(st.keepAspect ? PictureFit::keepAspect : PictureFit::stretch);
    if (st.showno >= 1 && pictureShown_) {
        // The item stays on display; its picture is shown again, decoded
        // with the new fit. Its onset stays that of the first painting.
        const QString path = picdir + st.picnameL;
        const quint64 step = step_;
        prefetch_.request(path, [this, step](PicturePrefetch::Taken taken) {
            if (step == step_ && view_ && taken.image)
                view_->showPicture(taken.image);
        });
    }
    prepareNeighbours();
}

void ItemDisplay::setView(SessionView* view)
{
    view_ = view;
}

void ItemDisplay::next() { show(stepNext(st)); }

void ItemDisplay::previous() { show(stepPrev(st)); }

void ItemDisplay::show(const Status& stepped)
{
    if (!stepped) {
        std::cerr << "Step failed: " << stepped.error().toStdString() << std::endl;
        if (view_)
            view_->showPosition(st);
        return;
    }
    forgetStep();
    if (view_)
        view_->showItem(st);
    const QString path = picdir + st.picnameL;
    const quint64 step = step_;
    // At once when the picture is ready; otherwise the caption and the
    // position show now, over a plain picture area, and the picture follows.
    prefetch_.request(path, [this, step, path](PicturePrefetch::Taken taken) {
        pictureReady(step, path, std::move(taken));
    });
    prepareNeighbours();
}

void ItemDisplay::pictureReady(quint64 step, const QString& path, PicturePrefetch::Taken taken)
{
    if (step != step_)
        return;
    pictureShown_ = true;
    pictureOnset_ = std::chrono::steady_clock::now();
    if (view_)
        view_->showPicture(taken.image);
    if (!taken.image) {
        std::cerr << taken.image.error().toStdString() << std::endl;
        dialogs.warn(texts::pictureTitle(),
                     texts::pictureNotShown(st.itemno, path, texts::why(taken.image.reason())));
    }
}

void ItemDisplay::picturePainted(std::chrono::steady_clock::time_point when)
{
    // The first painting after the picture was shown is when the
    // participant could see it.
    if (!pictureShown_ || onsetPainted_)
        return;
    pictureOnset_ = when;
    onsetPainted_ = true;
}

void ItemDisplay::prepareNeighbours()
{
    QStringList paths;
    // Before the first step the next position is 1; at the ends the step
    // stays where it is, whose picture the area already shows.
    for (const int position : {st.showno + 1, st.showno - 1}) {
        if (position < 1 || position > st.to_show.size() || position == st.showno)
            continue;
        const QString picname = st.to_show.at(position - 1).value(QStringLiteral("picname"));
        if (!picname.isEmpty())
            paths << picdir + picname;
    }
    prefetch_.prepare(paths, st.showno >= 1 ? picdir + st.picnameL : QString());
}

void ItemDisplay::forgetStep()
{
    ++step_;
    pictureOnset_.reset();
    onsetPainted_ = false;
    pictureShown_ = false;
    takenAtStep_ = false;
}

void ItemDisplay::represent(std::chrono::milliseconds blank)
{
    if (st.showno < 1)
        return;
    forgetStep();
    if (view_)
        view_->blankPicture();
    const quint64 step = step_;
    const QString path = picdir + st.picnameL;
    QTimer::singleShot(blank, timers_.get(), [this, step, path] {
        if (step != step_)
            return; // stepped away meanwhile
        prefetch_.request(path, [this, step, path](PicturePrefetch::Taken taken) {
            pictureReady(step, path, std::move(taken));
        });
    });
}

void ItemDisplay::restart()
{
    forgetStep();
    if (view_)
        view_->showOpening(st);
    prepareNeighbours();
}

} // namespace orvanti

#pragma once
// While a take or a playback runs, and until its take is stored, this
// transparent widget lies over the whole window, menu bar included, and
// holds the keyboard focus: every click, key, shortcut and wheel turn made
// meanwhile ends here and is dropped, never carried out after the action,
// when the screen may already show something else. Over it the cursor is
// busy.
#include <QWidget>

#include <functional>

namespace orvanti {

class InputShield final : public QWidget {
public:
    explicit InputShield(QWidget* parent);

    // Starts learning the window system's stamps from the window's input;
    // once the window is on the screen (the raise does it too).
    void watchWindow();
    // Covers the parent and takes the keyboard focus.
    void raiseShield();
    // Lets the input through again. Input the window system stamped before
    // now that arrives only later is dropped by its stamp (without a round
    // trip or a nested event loop): an input made during the action never
    // acts after it.
    void lowerShield();

protected:
    bool event(QEvent* event) override;
    // `key` (a Qt::Key) pressed while the shield is up runs `action` instead
    // of being dropped: the one key that may act during a take (pausing a
    // list that runs by itself).
public:
    void passKey(int key, std::function<void()> action)
    {
        passKey_ = key;
        passAction_ = std::move(action);
    }

protected:
    // Tab and Backtab stay here too.
    bool focusNextPrevChild(bool) override { return false; }

private:
    class LateInput;
    LateInput* lateInput_ = nullptr;
    int passKey_ = 0;
    std::function<void()> passAction_;
};

} // namespace orvanti

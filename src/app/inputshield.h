#pragma once
// While a take or a playback runs, and until its take is stored, this
// transparent widget lies over the whole window, menu bar included, and
// holds the keyboard focus: every click, key, shortcut and wheel turn made
// meanwhile ends here and is dropped, never carried out after the action,
// when the screen may already show something else. Over it the cursor is
// busy.
#include <QWidget>

namespace orvanti {

class InputShield final : public QWidget {
public:
    explicit InputShield(QWidget* parent);

    // Covers the parent and takes the keyboard focus.
    void raiseShield();
    // Lets the input through again. What the window system has delivered
    // until now, or had received and not yet delivered, reaches the shield
    // first and is dropped: an input made during the action never acts
    // after it.
    void lowerShield();

protected:
    bool event(QEvent* event) override;
    // Tab and Backtab stay here too.
    bool focusNextPrevChild(bool) override { return false; }
};

} // namespace orvanti

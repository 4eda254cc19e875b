#pragma once
// A private X server for real-window tests, with screenshots and xdotool.
// The server is a child of the test process and is killed and reaped when
// the object goes away.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvanti::testing {

// How long a real-window test waits for an event (the server up, a window
// mapped, a colour on screen) before it gives up. It bounds a hang, nothing
// more: on a loaded machine with two cores shared by several test programs,
// a window has been seen to take over 20 s to appear.
inline constexpr int waitBoundMs = 120000;

class VirtualScreen {
public:
    explicit VirtualScreen(QSize size = QSize(1000, 720));
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool ok() const { return ok_; }
    const QString& display() const { return display_; }
    // The environment for a program that should show on this screen.
    QProcessEnvironment environment() const;

    // Runs xdotool with `args`; returns its standard output, trimmed.
    QString xdotool(const QStringList& args, int timeoutMs = 20000) const;
    // Waits until a visible window whose name matches `pattern` exists.
    bool waitForWindow(const QString& pattern, int timeoutMs = waitBoundMs) const;
    // The names of the visible windows, for failure messages.
    QString visibleWindows() const;
    QImage screenshot() const;
    // Takes screenshots until `seen` holds for one; false when it never did.
    bool waitUntil(const std::function<bool(const QImage&)>& seen, int timeoutMs = waitBoundMs) const;

private:
    QProcess server_;
    QString display_;
    bool ok_ = false;
};

// Largest difference of the three channels.
int colourDistance(QColor a, QColor b);

} // namespace orvanti::testing

#include "support/xvfb.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdlib>

namespace orvanti::testing {

VirtualScreen::VirtualScreen(QSize size)
{
    // The server picks a free display number itself and writes it to its
    // standard output (-displayfd): choosing one here by looking for lock
    // files races with tests starting their own servers at the same moment,
    // and the loser would end up on the winner's display.
    server_.setProgram(QStringLiteral("Xvfb"));
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                          // Without it the server resets whenever its last client
                          // leaves (a killed program, each xdotool call), and
                          // recompiles its keymap each time: a new client that
                          // comes meanwhile is refused ("could not connect to
                          // display"), and a busy machine spends its cores on it.
                          QStringLiteral("-noreset")});
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start();
    if (!server_.waitForStarted(waitBoundMs))
        return;
    QByteArray number;
    const QDeadlineTimer deadline(waitBoundMs);
    while (!number.endsWith('\n') && !deadline.hasExpired() && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(100);
        number += server_.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        server_.kill();
        server_.waitForFinished();
        return;
    }
    display_ = QStringLiteral(":%1").arg(QString::fromLatin1(number.trimmed()));
    while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
        QProcess probe;
        probe.setProcessEnvironment(environment());
        probe.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
        if (probe.waitForFinished(5000) && probe.exitCode() == 0) {
            ok_ = true;
            return;
        }
        QThread::msleep(100);
    }
    server_.kill();
    server_.waitForFinished();
}

VirtualScreen::~VirtualScreen()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.kill();
        server_.waitForFinished();
    }
}

QProcessEnvironment VirtualScreen::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QString VirtualScreen::xdotool(const QStringList& args, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool VirtualScreen::waitForWindow(const QString& pattern, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), pattern}, 5000)
                 .isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

QString VirtualScreen::visibleWindows() const
{
    const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral(".")})
                                .split(u'\n', Qt::SkipEmptyParts);
    QStringList names;
    for (const QString& id : ids)
        names << u'"' + xdotool({QStringLiteral("getwindowname"), id}) + u'"';
    return names.isEmpty() ? QStringLiteral("no visible window") : QStringLiteral("visible: ") + names.join(u", ");
}

bool VirtualScreen::waitUntil(const std::function<bool(const QImage&)>& seen, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        const QImage shot = screenshot();
        if (!shot.isNull() && seen(shot))
            return true;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return false;
}

QImage VirtualScreen::screenshot() const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                       QStringLiteral("png:-")});
    if (!p.waitForFinished(30000))
        return {};
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

int colourDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

} // namespace orvanti::testing

#pragma once
// Sends this process's stderr (fd 2) to a file for a while, so that a test
// can check the diagnostics an action writes.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvanti::testing {

// Sends this process's stderr (fd 2) to a file while alive; text() reads it.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QString text()
    {
        restore();
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unreadable>");
    }

private:
    QString path() const { return dir_.filePath(QStringLiteral("stderr.txt")); }
    QTemporaryDir dir_;
    int saved_ = -1;
};

} // namespace orvanti::testing

#pragma once
// A small working directory for window tests: "r.ico", "pic/ok.png", an
// empty "picrecwav" and whatever lists and pictures a test writes. While the
// fixture lives, the process's working directory is that folder.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace orvanti::testing {

class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

    // Writes `bytes` to the relative path, creating folders on the way.
    void write(const QString& relative, const QByteArray& bytes) const;
    // A solid-colour picture in the format the file suffix names.
    void picture(const QString& relative, QColor colour, QSize size = QSize(40, 30)) const;
    // A list "itemno,picname,showord" of `count` items n = first, first + 1, ...:
    // n, "<prefix><n>.png", "w<n>", each with a solid picture in colourOf(n).
    void list(const QString& relative, int count, const QString& prefix = QStringLiteral("p"),
              int first = 1) const;
    static QColor colourOf(int n);

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The whole content of the file at `path`; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

} // namespace orvanti::testing

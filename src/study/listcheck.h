#pragma once
// The check of a stimulus list before a session: everything that would
// otherwise show only when its item comes up, or never (one take silently
// replacing another). Pure file work: run it on a worker thread, never on the
// GUI thread, since it decodes every picture.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace orvanti {

struct ListCheck {
    QString path; // the list, as named
    // Why the list could not be read at all; empty when it was read.
    QString unreadable;
    QString encoding; // "UTF-8", or the encoding it was read in
    int items = 0;
    // One line per problem, in Traditional Chinese, in list order: pictures
    // first, then duplicate item numbers, item numbers that cannot name a
    // file (the folder-name rule of the participant codes: checkItemName),
    // and captions or picture names that became "??".
    QStringList problems;
};

// Reads the list at `path` (relative to the working directory, whose pic/
// holds the pictures) and decodes every picture at `pictureSize`, as a step
// would. Never falls back to the default list: the file named is checked.
ListCheck checkList(const QString& path, QSize pictureSize = QSize(160, 120));

// The report, the same words on the command line and in the box: the list,
// the encoding, each problem, and a summary line with the number of items
// and of problems. Ends without a line break.
QString listCheckReport(const ListCheck& check);

// The exit status of `orvanti --check`: 0 clean, 1 with problems, 2 unreadable.
int listCheckStatus(const ListCheck& check);

} // namespace orvanti

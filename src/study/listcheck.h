#pragma once
// The check of a stimulus list before a session: everything that would
// otherwise show only when its item comes up, or never (one take silently
// replacing another). Pure file work: run it on a worker thread, never on the
// GUI thread, since it decodes every picture.
#include "core/cancel.h"
#include "core/reason.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanti {

// An item of the list: its 1-based position and its item number.
struct ListItem {
    int position = 0; // 0 for lostText, which the read names by number only
    QString itemno;
};

// One problem the check found, as data; session/texts.h says it in words.
struct ListProblem {
    enum class Kind {
        noPictureName,   // the item names no picture
        pictureNotShown, // `file`, the item's picture, cannot be shown; `why` says why
        sameRecording,   // the items (two or more) write the same recording `file`
        badItemNumber,   // the item number cannot name a file; `why` says why
        lostText,        // the caption or picture name became "??"
    };
    Kind kind = Kind::noPictureName;
    QList<ListItem> items; // the item concerned; for sameRecording each, in list order
    QString file;
    Reason why;
};

struct ListCheck {
    QString path; // the list, as named
    // Why the list could not be read at all; none when it was read.
    std::optional<Reason> unreadable;
    QString encoding; // "UTF-8", or the encoding it was read in
    int items = 0;
    // In list order: pictures first, then duplicate item numbers, item
    // numbers that cannot name a file, and captions or picture names that
    // became "??".
    QList<ListProblem> problems;
};

// The size the list check decodes the pictures at.
inline constexpr QSize listCheckPictureSize{160, 120};

// Reads the list at `path` (relative to the working directory, whose pic/
// holds the pictures) and decodes every picture at `pictureSize`, as a step
// would. Never falls back to the default list: the file named is checked.
// Once `cancel` is cancelled it stops before the next picture; what it gives
// back then is not the whole check.
ListCheck checkList(const QString& path, QSize pictureSize = listCheckPictureSize, const CancelToken& cancel = {});

// The exit status of `orvanti --check`: 0 clean, 1 with problems, 2 unreadable.
int listCheckStatus(const ListCheck& check);

} // namespace orvanti

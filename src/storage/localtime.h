#pragma once
// The one form in which the study's files write a time: the journal, the
// scores, the export and the folder's lock.
#include <QDateTime>
#include <QString>

namespace orvanti {

// `time` as the study's files write it: local time with its UTC offset, to
// the millisecond (2026-03-02T10:00:00.000+08:00); empty when invalid.
QString localTimeText(const QDateTime& time);

} // namespace orvanti

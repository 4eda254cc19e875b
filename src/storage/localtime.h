#pragma once
// Times as the program's files write them.
#include <QDateTime>
#include <QString>

namespace orvanti {

// `time` as the study's files write it: local time with its UTC offset, to
// the millisecond (2026-03-02T10:00:00.000+08:00); empty when invalid.
QString localTimeText(const QDateTime& time);

} // namespace orvanti

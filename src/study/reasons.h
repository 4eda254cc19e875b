#pragma once
// The program's own failure messages said in Chinese, for the boxes and the
// list check's report. Stderr keeps the English originals.
#include <QString>

namespace orvanti {

// A message of the form "<file>:<line>: <reason>" (a stimulus list) or
// "<file or folder>: <reason>" said in Chinese: the file, the line, what is
// wrong and what to do. A message of another form is kept whole, in
// brackets, after a plain Chinese lead.
QString reasonInChinese(const QString& message);

// Why the picture file at `path` cannot be shown, in words, from the file
// itself; `detail` is the decoder's own message, kept in brackets when the
// file is there but its content cannot be decoded.
QString pictureReasonInChinese(const QString& path, const QString& detail);

} // namespace orvanti

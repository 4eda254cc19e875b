#pragma once
// Qt's own texts (the buttons of the message boxes, the file and folder
// dialogs) in Traditional Chinese, like every text of the program.
#include "core/result.h"

namespace orvanti {

// Makes zh_TW the default locale (sizes, dates, file types) and installs
// Qt's catalogue for zh_TW (qtbase_zh_TW.qm, embedded in the
// program at build time) in the running application, whatever the system's
// language. Fails, saying why, when the catalogue cannot be loaded; Qt's
// texts then stay English. GUI thread, after the QApplication exists and
// before any box is shown.
Status useTraditionalChineseQtTexts();

} // namespace orvanti

/*
 * Copies three display switches between AppState and QSettings, with the same keys for loading and
 * saving.
 */
#include "app/displaysettings.h"

#include <QSettings>

namespace orvanti {

namespace {
// These keys name values already stored on users' machines: under a renamed key the old value is
// no longer found and the switch loads as false.
const QString hideCaptionKey = QStringLiteral("display/hideCaption");
const QString keepAspectKey = QStringLiteral("display/keepAspect");
const QString recordOnPictureKey = QStringLiteral("display/recordOnPicture");
} // namespace

void loadDisplaySettings(QSettings& settings, AppState& st)
{
    st.hideCaption = settings.value(hideCaptionKey, false).toBool();
    st.keepAspect = settings.value(keepAspectKey, false).toBool();
    st.recordOnPicture = settings.value(recordOnPictureKey, false).toBool();
}

void saveDisplaySettings(QSettings& settings, const AppState& st)
{
    settings.setValue(hideCaptionKey, st.hideCaption);
    settings.setValue(keepAspectKey, st.keepAspect);
    settings.setValue(recordOnPictureKey, st.recordOnPicture);
    // Writes now instead of leaving it to QSettings' later automatic sync.
    settings.sync();
}

} // namespace orvanti

/*
 * Copies five settings between AppState and QSettings; the pause alone is checked, and only on
 * loading.
 */
#include "session/displaysettings.h"

#include <QSettings>

namespace orvanti {

namespace {
const QString hideCaptionKey = QStringLiteral("display/hideCaption");
const QString keepAspectKey = QStringLiteral("display/keepAspect");
const QString recordOnPictureKey = QStringLiteral("display/recordOnPicture");
const QString autoNextKey = QStringLiteral("display/autoNext");
const QString gapKey = QStringLiteral("display/gapMs");
} // namespace

void loadDisplaySettings(QSettings& settings, AppState& st)
{
    st.hideCaption = settings.value(hideCaptionKey, false).toBool();
    st.keepAspect = settings.value(keepAspectKey, false).toBool();
    st.recordOnPicture = settings.value(recordOnPictureKey, false).toBool();
    st.autoNext = settings.value(autoNextKey, false).toBool();
    bool ok = false;
    // The stored pause must parse as a number and lie in 0 .. 60000. So 0 is kept, while -1, 60001
    // or a word gives 1000.
    const int gap = settings.value(gapKey, 1000).toInt(&ok);
    st.gapMs = ok && gap >= 0 && gap <= maxGapMs ? gap : 1000;
}

void saveDisplaySettings(QSettings& settings, const AppState& st)
{
    settings.setValue(hideCaptionKey, st.hideCaption);
    settings.setValue(keepAspectKey, st.keepAspect);
    settings.setValue(recordOnPictureKey, st.recordOnPicture);
    settings.setValue(autoNextKey, st.autoNext);
    settings.setValue(gapKey, st.gapMs);
    // Pushes the values to permanent storage now, without waiting for the event loop to do it.
    settings.sync();
}

} // namespace orvanti

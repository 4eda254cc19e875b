// The main of the audio tests on the offscreen platform against the private
// headless PulseAudio server: those that drive a real main window, and those
// that drive the session without one.
#include "support/pulse_environment.h"

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new orvanti::soundpath::PulseEnvironment);
    return RUN_ALL_TESTS();
}

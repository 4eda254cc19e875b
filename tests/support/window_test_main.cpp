// The main of the audio tests that drive a real main window (offscreen)
// against the private headless PulseAudio server.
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

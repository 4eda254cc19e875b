#pragma once
// What the program's entry does differently on Windows, kept apart from the
// start-up sequence (startup.cpp).
#include <QString>
#include <QStringList>

namespace orvanti {

// The command line as the user typed it. On Windows from GetCommandLineW:
// argv there is in the ANSI code page, which cannot hold every folder name
// given to --folder. Elsewhere argv decoded from the locale's encoding.
QStringList programArguments(int argc, char** argv);

// A Windows GUI program has no console: started from the Start menu, the
// desktop or Explorer, its standard error reaches no one. There a failure at
// start-up is shown in a box as well (showStartFailure).
#ifdef _WIN32
inline constexpr bool startFailuresInABox = true;
#else
inline constexpr bool startFailuresInABox = false;
#endif

// Shows `text` in a modal error box titled "Orvanti" when
// startFailuresInABox, with the system's own box (no QApplication needed);
// does nothing elsewhere. GUI thread.
void showStartFailure(const QString& text);

} // namespace orvanti

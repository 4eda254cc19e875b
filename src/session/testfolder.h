#pragma once
// The test folder: the working directory the program runs in, entered from
// --folder, or chosen in a folder dialog (--choose-folder, the desktop
// launcher's way, where the working directory is the home folder).
#include "session/dialogs.h"
#include "core/result.h"
#include "folder/participant.h"

#include <optional>

#include <QString>
#include <QStringList>

namespace orvanti {

// What `folder` lacks of the parts the program needs, in this order:
// "lomira.csv", "pic/ok.png", "r.ico" (files) and "picrecwav/" (a folder).
QStringList missingParts(const QString& folder);

// Makes `folder` the working directory. Fails, naming it, when it does not
// exist, is not a folder or cannot be entered.
Status enterTestFolder(const QString& folder);

// The demo set an empty test folder can be filled with: for a program in
// <prefix>/bin, an installed or an unpacked package, it is
// <prefix>/share/orvanti/demo; else `buildTreeDemo`, the repository's demo/
// folder that a build tree's program is given at compile time. Empty when
// neither is a folder.
QString findDemoSet(const QString& executableDir, const QString& buildTreeDemo);

// Copies the files and folders of `demo` (hidden ones left out) into
// `target`, which must exist. Replaces nothing: a file that exists stops the
// copy with a failure naming it; a folder that exists is copied into. A file
// whose copy fails is removed again. The failure says which file and why.
Status copyDemoSet(const QString& demo, const QString& target);

// Asks for the test folder in a folder dialog opened in `startDir`, until a
// folder holds every part (the result) or the examiner cancels (empty). A
// folder that lacks parts gets a box naming them; it offers to choose again;
// for an empty folder, when `demo` is not empty, to fill it with the demo
// set; and for a folder that lacks only picrecwav/, to create it. A failed
// fill or creation is shown in a warning and the dialog opens again.
QString chooseTestFolder(Dialogs& dialogs, const QString& startDir, const QString& demo);

// The start of the launcher's way in: the test folder (chooseTestFolder),
// then the participant and session (askStudyCodes, filled with `given`, the
// command line's). Empty when the examiner cancels either; empty codes in
// the result mean no participant.
struct TestStart {
    QString folder;
    StudyCodes codes;
};
std::optional<TestStart> chooseTestStart(Dialogs& dialogs, const QString& startDir, const QString& demo,
                                         const StudyCodes& given);

} // namespace orvanti

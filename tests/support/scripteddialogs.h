#pragma once
// A Dialogs that answers from a script and records every box it was asked to
// show, in order, for the window tests.
#include "app/qtdialogs.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <functional>

namespace orvanti::testing {

struct ShownBox {
    QString kind; // openFile, askYesNo, inform, warn, askRetry, chooseFolder, askAboutFolder, askAboutFailedSave, saveFile
    QWidget* parent = nullptr; // the window the Qt boxes would belong to (boxOwner)
    QString title; // openFile, chooseFolder: the folder it opens in
    QString text;  // openFile: the filters; chooseFolder: the title
    bool offerDemo = false; // askAboutFolder: whether filling with the demo set was offered
    Dialogs::FolderOffer offer = Dialogs::FolderOffer::none; // askAboutFolder: what was offered
};

class ScriptedDialogs final : public Dialogs {
public:
    QString openFile(const QString& dir, const QString& filters) override
    {
        shown.append({QStringLiteral("openFile"), owner(), dir, filters});
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    bool askYesNo(const QString& title, const QString& question) override
    {
        shown.append({QStringLiteral("askYesNo"), owner(), title, question});
        return !answers.isEmpty() && answers.takeFirst();
    }
    void inform(const QString& title, const QString& message) override
    {
        shown.append({QStringLiteral("inform"), owner(), title, message});
    }
    void warn(const QString& title, const QString& message) override
    {
        shown.append({QStringLiteral("warn"), owner(), title, message});
    }
    bool askRetry(const QString& title, const QString& message) override
    {
        shown.append({QStringLiteral("askRetry"), owner(), title, message});
        return onRetry ? onRetry() : false;
    }
    SaveAnswer askAboutFailedSave(const QString& title, const QString& message) override
    {
        shown.append({QStringLiteral("askAboutFailedSave"), owner(), title, message});
        if (onFailedSave)
            return onFailedSave();
        return saveAnswers.isEmpty() ? SaveAnswer::cancel : saveAnswers.takeFirst();
    }
    QString saveFile(const QString& path, const QString& filters) override
    {
        shown.append({QStringLiteral("saveFile"), owner(), path, filters});
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    QString chooseFolder(const QString& title, const QString& dir) override
    {
        shown.append({QStringLiteral("chooseFolder"), owner(), dir, title});
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    FolderAnswer askAboutFolder(const QString& title, const QString& message,
                                FolderOffer offer) override
    {
        shown.append({QStringLiteral("askAboutFolder"), owner(), title, message, offer == FolderOffer::demo, offer});
        return folderAnswers.isEmpty() ? FolderAnswer::cancel : folderAnswers.takeFirst();
    }
    std::optional<ParticipantAnswer> askParticipant(const QString& title,
                                                    const ParticipantAnswer& current) override
    {
        shown.append({QStringLiteral("askParticipant"), owner(), title, current.participant + u'|' + current.session});
        if (participants.isEmpty())
            return std::nullopt;
        return participants.takeFirst();
    }

    std::optional<DeviceChoice> chooseDevices(AudioEngine&, const DeviceChoice& current) override
    {
        shown.append({QStringLiteral("chooseDevices"), owner(), current.input.name, current.output.name});
        if (deviceChoices.isEmpty())
            return std::nullopt;
        return deviceChoices.takeFirst();
    }
    MissingDeviceAnswer askAboutMissingDevice(const QString& title, const QString& message) override
    {
        shown.append({QStringLiteral("askAboutMissingDevice"), owner(), title, message});
        return missingAnswers.isEmpty() ? MissingDeviceAnswer::chooseDevice : missingAnswers.takeFirst();
    }

    // The window a Qt box would belong to; none for a test of the headless
    // controllers, which runs without a QApplication.
    static QWidget* owner() { return qobject_cast<QApplication*>(QCoreApplication::instance()) ? boxOwner() : nullptr; }

    // One line per box: "kind [title] text".
    QString summary() const
    {
        QString s;
        for (const ShownBox& b : shown)
            s += b.kind + QStringLiteral(" [") + b.title + QStringLiteral("] ") + b.text + u'\n';
        return s;
    }

    QList<ShownBox> shown;
    QStringList files;            // answers to openFile in turn; an empty string cancels
    QList<bool> answers;          // answers to askYesNo in turn; none left means "no"
    std::function<bool()> onRetry; // answers askRetry; unset means cancel
    QStringList folders;          // answers to chooseFolder in turn; none left cancels
    QList<SaveAnswer> saveAnswers; // answers to askAboutFailedSave in turn; none left cancels
    std::function<SaveAnswer()> onFailedSave; // answers askAboutFailedSave when set
    QStringList savePaths;        // answers to saveFile in turn; none left cancels
    QList<FolderAnswer> folderAnswers; // answers to askAboutFolder in turn; none left cancels
    // Answers to askParticipant in turn; an empty optional or none left cancels.
    QList<std::optional<ParticipantAnswer>> participants;
    // Answers to chooseDevices in turn (an empty optional cancels), and to
    // askAboutMissingDevice (none left: choose a device).
    QList<std::optional<DeviceChoice>> deviceChoices;
    QList<MissingDeviceAnswer> missingAnswers;
};

} // namespace orvanti::testing

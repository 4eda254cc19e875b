#pragma once
// A Dialogs that answers from a script and records every box it was asked to
// show, in order, for the window tests.
#include "app/dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace orvanti::testing {

struct ShownBox {
    QString kind; // openFile, askYesNo, inform, warn, askRetry
    QWidget* parent = nullptr;
    QString title; // openFile: the folder it opens in
    QString text;  // openFile: the filters
};

class ScriptedDialogs final : public Dialogs {
public:
    QString openFile(QWidget* parent, const QString& dir, const QString& filters) override
    {
        shown.append({QStringLiteral("openFile"), parent, dir, filters});
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override
    {
        shown.append({QStringLiteral("askYesNo"), parent, title, question});
        return !answers.isEmpty() && answers.takeFirst();
    }
    void inform(QWidget* parent, const QString& title, const QString& message) override
    {
        shown.append({QStringLiteral("inform"), parent, title, message});
    }
    void warn(QWidget* parent, const QString& title, const QString& message) override
    {
        shown.append({QStringLiteral("warn"), parent, title, message});
    }
    bool askRetry(QWidget* parent, const QString& title, const QString& message) override
    {
        shown.append({QStringLiteral("askRetry"), parent, title, message});
        return onRetry ? onRetry() : false;
    }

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
};

} // namespace orvanti::testing

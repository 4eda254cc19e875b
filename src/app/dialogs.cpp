/*
 * Puts each question or message in a modal Qt box that blocks until it is answered, then reduces
 * the answer to a path or a bool.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace orvanti {

QString QtDialogs::openFile(QWidget* parent, const QString& dir, const QString& filters)
{
    // Cancelling yields a null string, so isEmpty() tells it from a choice.
    return QFileDialog::getOpenFileName(parent, QString(), dir, filters);
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& question)
{
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void QtDialogs::inform(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox::information(parent, title, message);
}

void QtDialogs::warn(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox::warning(parent, title, message);
}

bool QtDialogs::askRetry(QWidget* parent, const QString& title, const QString& message)
{
    // Only the Retry button gives true; Escape or closing the box counts as Cancel.
    return QMessageBox::warning(parent, title, message, QMessageBox::Retry | QMessageBox::Cancel)
        == QMessageBox::Retry;
}

} // namespace orvanti

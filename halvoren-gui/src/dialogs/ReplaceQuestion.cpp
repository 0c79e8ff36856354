/*
 * Settles whether a chosen file may be written, asking again as long as the target changed during
 * the question.
 */
#include "ReplaceQuestion.h"

#include "IPrompter.h"
#include "Prompter.h"

#include <QDir>
#include <QFileInfo>

bool ReplaceQuestion::confirm(QWidget* parent, const QString& title, const QString& fileName,
                              AnsweredTarget* answered)
{
    // Each pass takes the target afresh before looking at the disk, so on true `answered` holds
    // the state last agreed to, or the free name.
    do {
        *answered = AnsweredTarget::of(fileName);
        const QFileInfo target(fileName);
        // A link leading nowhere stands there too.
        if (!target.exists() && !target.isSymLink())
            return true;
        const QString text = tr("Le fichier %1 existe déjà. Voulez-vous le remplacer ?")
                                 .arg(QDir::toNativeSeparators(fileName));
        if (Prompter::instance().question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return false;
    } while (!answered->changeAt(fileName).isEmpty());
    return true;
}

#include "io/ReplaceQuestion.h"

#include "LinkFollowRule.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

void ReplaceQuestion::confirm(const QString& fileName, const Ask& ask, const Decided& decided)
{
    confirmFrom(fileName, QString(), ask, decided);
}

void ReplaceQuestion::confirmFrom(const QString& fileName, const QString& askedText, const Ask& ask,
                                  const Decided& decided)
{
    const QString shownName = QDir::toNativeSeparators(fileName);
    const AnsweredTarget answered = AnsweredTarget::of(fileName);
    // Looked at after the answer's snapshot: a change in between is caught by the compare.
    const QFileInfo target(fileName);
    // A link leading nowhere stands there too.
    if (!target.exists() && !target.isSymLink()) {
        decided(true, answered);
        return;
    }
    // A link the writers will not follow is not offered for replacing: the writer refuses it
    // and names why.
    QByteArray resolved;
    QByteArray refusedLink;
    if (LinkFollowRule::resolve(fileName, &resolved, &refusedLink) == EACCES && !refusedLink.isEmpty()) {
        decided(true, answered);
        return;
    }
    QString text = askedText;
    if (text.isEmpty() && target.isSymLink()) {
        text = tr("Le fichier %1 existe déjà : c'est un lien symbolique vers %2, le remplacer écrirait dans %2. "
                  "Voulez-vous remplacer %2 ?")
                   .arg(shownName, QDir::toNativeSeparators(target.symLinkTarget()));
    } else if (text.isEmpty()) {
        text = tr("Le fichier %1 existe déjà. Voulez-vous le remplacer ?").arg(shownName);
    }
    ask(text, [fileName, shownName, answered, ask, decided](bool yes) {
        if (!yes) {
            decided(false, answered);
            return;
        }
        if (answered.changeAt(fileName).isEmpty()) {
            decided(true, answered);
            return;
        }
        // Asked again about what the name stands for now, said, so that the Yes is about it.
        const QFileInfo now(fileName);
        const QString again = now.isSymLink()
            ? tr("Pendant la question, %1 est devenu un lien symbolique vers %2 : le remplacer écrirait "
                 "dans %2. Voulez-vous remplacer %2 ?")
                  .arg(shownName, QDir::toNativeSeparators(now.symLinkTarget()))
            : tr("Pendant la question, %1 est devenu %2. Voulez-vous le remplacer ?")
                  .arg(shownName, AnsweredTarget::of(fileName).kindName());
        confirmFrom(fileName, again, ask, decided);
    });
}

QString ReplaceQuestion::writtenName(const QString& fileName)
{
    const QFileInfo name(fileName);
    const QString shownName = QDir::toNativeSeparators(fileName);
    if (!name.isSymLink())
        return shownName;
    const QString end = name.canonicalFilePath();
    return tr("%1 (lien symbolique vers %2)")
        .arg(shownName, QDir::toNativeSeparators(end.isEmpty() ? name.symLinkTarget() : end));
}

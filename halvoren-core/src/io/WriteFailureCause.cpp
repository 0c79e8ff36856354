#include "io/WriteFailureCause.h"

#include "LinkFollowRule.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Makes the folders of `path`, which names no link, one level after the other from the root,
// each reached without following a link: one put in place of a level meanwhile is refused.
// 0 or the system's error, the level it failed at in `failed`.
int makeLevels(const QByteArray& path, QByteArray* failed)
{
    int folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    QByteArray reached;
    for (const QByteArray& level : path.split('/')) {
        if (level.isEmpty() || folder < 0)
            continue;
        reached += '/' + level;
        int next = ::openat(folder, level.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && (::mkdirat(folder, level.constData(), 0777) == 0 || errno == EEXIST))
            next = ::openat(folder, level.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = next < 0 ? errno : 0;
        ::close(folder);
        folder = next;
        if (error != 0) {
            *failed = reached;
            // A link is no folder to make things in; a file in the way is no folder either.
            return error == ELOOP ? EACCES : error == EEXIST ? ENOTDIR : error;
        }
    }
    if (folder >= 0)
        ::close(folder);
    return 0;
}
}

bool WriteFailureCause::makeFolderOf(const QString& fileName, QString* cause)
{
    // A link on the way is followed only where the system would follow it (LinkFollowRule):
    // nothing is made in a folder another account's link leads to.
    const QString folder = QFileInfo(fileName).absolutePath();
    QByteArray path;
    QByteArray failed = QFile::encodeName(folder);
    QByteArray refusedLink;
    int error = LinkFollowRule::resolve(folder, &path, &refusedLink);
    if (error == 0)
        error = makeLevels(path, &failed);
    if (error == 0)
        return true;
    if (cause) {
        *cause = tr("création du dossier %1 impossible : %2")
                     .arg(QFile::decodeName(failed), refusedLink.isEmpty() ? reason(error) : ofRefusedLink(refusedLink));
    }
    return false;
}

QString WriteFailureCause::ofOpening(int systemError)
{
    return tr("ouverture impossible : %1").arg(reason(systemError));
}

QString WriteFailureCause::ofOpening(const QString& fileName, int systemError)
{
    if (systemError == EACCES) {
        // Refused by the program's rule, not by the system: said so, root included.
        QByteArray path;
        QByteArray refusedLink;
        if (LinkFollowRule::resolve(fileName, &path, &refusedLink) != 0 && !refusedLink.isEmpty())
            return tr("ouverture impossible : %1").arg(ofRefusedLink(refusedLink));
    }
    return ofOpening(systemError);
}

QString WriteFailureCause::ofRefusedLink(const QByteArray& link)
{
    return tr("%1 est un lien symbolique d'un autre compte, dans un dossier où tous les comptes peuvent écrire : il "
              "n'est pas suivi")
        .arg(QFile::decodeName(link));
}

QString WriteFailureCause::ofWriting(int systemError)
{
    return tr("écriture impossible : %1").arg(reason(systemError));
}

QString WriteFailureCause::reason(int systemError)
{
    switch (systemError) {
    case EROFS:
        return tr("système de fichiers en lecture seule");
    case EACCES:
    case EPERM:
        return tr("permission refusée");
    case ENOSPC:
        return tr("plus de place sur le disque");
    case EDQUOT:
        return tr("quota de disque dépassé");
    case EFBIG:
        return tr("taille de fichier maximale atteinte");
    case ENOENT:
        return tr("fichier ou dossier introuvable");
    case ENOTDIR:
        return tr("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return tr("le chemin désigne un dossier");
    case EIO:
        return tr("erreur d'entrée-sortie du disque");
    case EMFILE:
    case ENFILE:
        return tr("trop de fichiers ouverts");
    case ENAMETOOLONG:
        return tr("nom de fichier trop long");
    case ELOOP:
        return tr("trop de liens symboliques");
    case EAGAIN:
        return tr("fichier verrouillé par un autre programme");
    case EBUSY:
        return tr("fichier occupé par le système (monté ou en service)");
    case EXDEV:
        return tr("fichier sur un autre système de fichiers que son dossier");
    case ETXTBSY:
        return tr("fichier d'un programme en cours d'exécution");
    case EINVAL:
        return tr("opération refusée par le système de fichiers");
    case EOPNOTSUPP:
        return tr("opération non prise en charge par le système de fichiers");
    case ENXIO:
    case ENODEV:
        return tr("aucun programme ni périphérique ne reçoit les données");
    case EPIPE:
        return tr("le programme qui recevait les données s'est arrêté");
    case 0:
        return tr("cause inconnue");
    default:
        // The C library's own text is English whatever the language chosen.
        return tr("erreur du système n° %1").arg(systemError);
    }
}

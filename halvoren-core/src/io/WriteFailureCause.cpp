#include "io/WriteFailureCause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

bool WriteFailureCause::makeFolderOf(const QString& fileName, QString* cause)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QDir().mkpath(folder))
        return true;
    // Qt only says that it failed: making the first missing folder again tells why.
    QString missing = QDir::cleanPath(folder);
    for (;;) {
        const QString parent = QFileInfo(missing).absolutePath();
        if (parent == missing || QFileInfo::exists(parent))
            break;
        missing = parent;
    }
    int error = 0;
    if (!QFileInfo(missing).isDir()) {
        errno = 0;
        error = ::mkdir(QFile::encodeName(missing).constData(), 0777) == 0 ? 0 : errno;
    }
    // A file in the way of the folder is no folder either.
    if (error == EEXIST)
        error = ENOTDIR;
    if (cause)
        *cause = tr("création du dossier %1 impossible : %2").arg(missing, reason(error));
    return false;
}

QString WriteFailureCause::ofOpening(int systemError)
{
    return tr("ouverture impossible : %1").arg(reason(systemError));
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

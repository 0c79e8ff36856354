#include "SavesAtQuit.h"

#include "application/HalvorenApplication.h"
#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"
#include "settings/ISettings.h"
#include "utils/qt/FilesBeingWritten.h"
#include "utils/qt/LeftAtEnd.h"
#include "utils/qt/OffWindowWork.h"
#include "utils/qt/PreparedAtQuit.h"
#include "utils/qt/ShownQuestions.h"
#include "utils/qt/WorkNamedAtQuit.h"
#include "validation/ValidationWidget.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Halvoren::Core::Log;

namespace
{
const int boxDelayMSecs = 300;

bool removalsWaiting()
{
    for (const OffWindowWork* work : FilesBeingWritten::works()) {
        if (!work->removalsWaiting().isEmpty())
            return true;
    }
    return false;
}

// Told as the window goes, and again by the next start, where the operator looks.
void tellGivenUp(LogLevel level, const QString& text)
{
    HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("SavesAtQuit")), level, text);
    LeftAtEnd::note(text);
}
} // namespace

SavesAtQuit::SavesAtQuit(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

bool SavesAtQuit::allowsClose(HalvorenSettings* settings, ValidationWidget* validations)
{
    if (m_done) {
        m_done = false;
        return true;
    }
    if (m_waiting) {
        if (HalvorenApplication::isEndingWithoutQuestion()) {
            giveUpPreparedUnasked();
            if (!m_settingsPending && !m_validationsPending && !m_writesPending) {
                m_waiting = false;
                if (m_box)
                    m_box->hide();
                return true;
            }
            waitUnasked();
        } else if (m_box) {
            ShownQuestions::instance().show(m_box);
        }
        return false;
    }
    m_waiting = true;
    m_validations = validations;
    m_validationsPending = validations && validations->isSaving();
    if (m_validationsPending)
        connect(validations, &ValidationWidget::saveEnded, this, &SavesAtQuit::onValidationSaveEnded,
                Qt::UniqueConnection);
    m_writesPending = watchWrites();
    m_settings = settings;
    // Changes the operator was told could not be stored hold the quit no more: the box would
    // speak of a wait and of changes that are not there.
    m_settingsPending = settings && (!settings->getSettings() || settings->getSettings()->hasChangesToStore());
    if (m_settingsPending) {
        m_asking = true;
        settings->save(this, [this](bool stored, const QString& cause, bool retrying) {
            onSettingsSaveEnded(stored, cause, retrying);
        });
        m_asking = false;
    }
    m_prepared = PreparedAtQuit::now();
    m_preparedPending = !m_prepared.isEmpty();
    if (HalvorenApplication::isEndingWithoutQuestion())
        giveUpPreparedUnasked();
    if (!m_settingsPending && !m_validationsPending && !m_writesPending && !m_preparedPending) {
        m_waiting = false;
        return true;
    }
    if (HalvorenApplication::isEndingWithoutQuestion()) {
        waitUnasked();
        return false;
    }
    // Only the operator's answer gives up what he prepared: asked at once.
    if (m_preparedPending) {
        showBox(underWayText());
        return false;
    }
    showBoxUnlessEndedSoon();
    return false;
}

void SavesAtQuit::showBoxUnlessEndedSoon()
{
    // Saves that end at once close the window without a box flashing by.
    QTimer::singleShot(boxDelayMSecs, this, [this] {
        if (m_waiting && (!m_box || !m_box->isVisible()))
            showBox(underWayText());
    });
}

void SavesAtQuit::waitUnasked()
{
    // The box shown already loses its question: the end is not the operator's to refuse.
    if (m_box && m_box->isVisible())
        showBox(underWayText());
    if (m_unaskedWait)
        return;
    showBoxUnlessEndedSoon();
    // A download may last hours: it is stopped at once, its records kept.
    stopNamedWorks();
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("SavesAtQuit"));
    HALVOREN_LOG(logger, LogLevels::Warn, underWayText());
    m_unaskedWait = new QTimer(this);
    m_unaskedWait->setSingleShot(true);
    connect(m_unaskedWait, &QTimer::timeout, this, [this] {
        if (m_waiting)
            giveUpAndClose();
    });
    m_unaskedWait->start(UnaskedWaitMSecs);
}

void SavesAtQuit::giveUpPreparedUnasked()
{
    if (!m_preparedPending)
        return;
    m_preparedPending = false;
    tellPreparedGivenUp();
}

void SavesAtQuit::tellPreparedGivenUp() const
{
    tellGivenUp(LogLevels::Warn,
                tr("Abandonné à la fermeture de HALVOREN, non appliqué : %1").arg(m_prepared.join(QStringLiteral(", "))));
}

void SavesAtQuit::onSettingsSaveEnded(bool stored, const QString& cause, bool retrying)
{
    if (!m_waiting)
        return;
    if (stored) {
        m_settingsPending = false;
        // Within the close's own call, the close answers for itself.
        if (!m_asking)
            closeWhenEveryoneEnded();
        return;
    }
    if (HalvorenApplication::isEndingWithoutQuestion()) {
        // Nobody to answer: a save that failed is told and given up, one to be retried
        // is waited for as long as the end allows.
        if (!retrying) {
            tellGivenUp(LogLevels::ErrorToast, tr("Les préférences n'ont pas pu être enregistrées (%1).").arg(cause));
            m_settingsPending = false;
            closeWhenEveryoneEnded();
        }
        return;
    }
    if (retrying)
        showBox(tr("Les préférences ne sont pas encore enregistrées (%1) : HALVOREN se fermera dès qu'elles le "
                   "seront, le fichier libéré.")
                    .arg(cause));
    else
        showBox(tr("Les préférences n'ont pas pu être enregistrées (%1).").arg(cause));
}

void SavesAtQuit::onValidationSaveEnded()
{
    if (!m_waiting || !m_validationsPending)
        return;
    m_validationsPending = false;
    closeWhenEveryoneEnded();
}

void SavesAtQuit::onWritesEnded()
{
    if (!m_waiting || !m_writesPending)
        return;
    m_writesPending = watchWrites();
    if (!m_writesPending) {
        closeWhenEveryoneEnded();
        return;
    }
    if (m_box && m_box->isVisible())
        m_box->setText(underWayText());
}

bool SavesAtQuit::watchWrites()
{
    const QList<OffWindowWork*> works = FilesBeingWritten::works();
    for (OffWindowWork* work : works) {
        connect(work, &OffWindowWork::writesEnded, this, &SavesAtQuit::onWritesEnded, Qt::UniqueConnection);
        connect(work, &QObject::destroyed, this, &SavesAtQuit::onWritesEnded, Qt::UniqueConnection);
    }
    const QList<WorkNamedAtQuit*> named = WorkNamedAtQuit::underWay();
    for (WorkNamedAtQuit* work : named)
        connect(work, &QObject::destroyed, this, &SavesAtQuit::onWritesEnded, Qt::UniqueConnection);
    return !works.isEmpty() || !named.isEmpty();
}

void SavesAtQuit::giveUpWrites()
{
    QStringList dropped;
    QStringList removalsDropped;
    const QList<OffWindowWork*> works = FilesBeingWritten::works();
    for (OffWindowWork* work : works) {
        const QString now = work->fileBeingWritten();
        if (!now.isEmpty() && work->isRemoving())
            tellGivenUp(LogLevels::WarnToast,
                        tr("La suppression de %1, en cours à la fermeture de HALVOREN, s'achève sans que son issue "
                           "soit vérifiée")
                            .arg(now));
        else if (!now.isEmpty())
            tellGivenUp(LogLevels::WarnToast,
                        tr("Le fichier %1, en cours d'écriture à la fermeture de HALVOREN, s'achève sans que son "
                           "issue soit vérifiée")
                            .arg(now));
        dropped << work->filesWaiting();
        removalsDropped << work->removalsWaiting();
        work->dropWaitingWrites();
    }
    if (!dropped.isEmpty())
        tellGivenUp(LogLevels::ErrorToast, tr("Fichiers non écrits, abandonnés à la fermeture de HALVOREN : %1")
                                               .arg(dropped.join(QStringLiteral(", "))));
    if (!removalsDropped.isEmpty())
        tellGivenUp(LogLevels::WarnToast,
                    tr("Suppressions abandonnées à la fermeture de HALVOREN, ces validations restent : %1")
                        .arg(removalsDropped.join(QStringLiteral(", "))));
    stopNamedWorks();
}

void SavesAtQuit::stopNamedWorks()
{
    // Each tells its own end, and where what it wrote was kept.
    const QList<WorkNamedAtQuit*> named = WorkNamedAtQuit::underWay();
    for (WorkNamedAtQuit* work : named)
        work->stopShort();
}

void SavesAtQuit::closeWhenEveryoneEnded()
{
    if (m_settingsPending || m_validationsPending || m_writesPending)
        return;
    if (m_preparedPending) {
        // The saves ended: the question of what was prepared stays the operator's.
        if (m_box)
            showBox(underWayText());
        return;
    }
    m_waiting = false;
    m_done = true;
    if (m_box)
        m_box->hide();
    m_window->close();
}

QString SavesAtQuit::underWayText() const
{
    QStringList texts;
    if (m_preparedPending)
        texts << tr("Ce que vous avez préparé n'est pas appliqué : quitter l'abandonne.\n%1")
                     .arg(m_prepared.join(QLatin1Char('\n')));
    if (m_validationsPending && m_validations)
        texts << tr("Les validations suivantes sont en cours d'enregistrement : HALVOREN se fermera dès qu'elles "
                    "seront enregistrées.\n%1")
                     .arg(m_validations->validationsBeingSaved().join(QLatin1Char('\n')));
    if (m_settingsPending)
        texts << tr("Les préférences sont en cours d'enregistrement : HALVOREN se fermera dès qu'elles seront "
                    "enregistrées.");
    if (m_writesPending) {
        QStringList files;
        bool removing = false;
        const QList<OffWindowWork*> works = FilesBeingWritten::works();
        // Which one "Quitter sans attendre" lets end and which it drops, as the box's note says.
        for (const OffWindowWork* work : works) {
            if (!work->fileBeingWritten().isEmpty())
                files << (work->isRemoving() ? tr("%1 (suppression en cours)") : tr("%1 (en cours d'écriture)"))
                             .arg(work->fileBeingWritten());
            for (const QString& waiting : work->filesWaiting())
                files << tr("%1 (attend son tour)").arg(waiting);
            for (const QString& waiting : work->removalsWaiting())
                files << tr("%1 (suppression qui attend son tour)").arg(waiting);
            removing = removing || work->isRemoving() || !work->removalsWaiting().isEmpty();
        }
        for (const WorkNamedAtQuit* work : WorkNamedAtQuit::underWay())
            files << work->description();
        texts << (removing ? tr("Les fichiers suivants sont en cours d'écriture ou de suppression : HALVOREN se "
                                "fermera dès que ce sera fait.\n%1")
                           : tr("Les fichiers suivants sont en cours d'écriture : HALVOREN se fermera dès qu'ils "
                                "seront écrits.\n%1"))
                     .arg(files.join(QLatin1Char('\n')));
    }
    return texts.join(QStringLiteral("\n\n"));
}

void SavesAtQuit::showBox(const QString& text)
{
    if (!m_box) {
        m_box = new QMessageBox(QMessageBox::Information, tr("Fermeture de HALVOREN"), QString(), QMessageBox::NoButton,
                                m_window);
        m_box->setObjectName(QStringLiteral("savesAtQuitBox"));
        m_giveUpButton = m_box->addButton(tr("Quitter sans attendre"), QMessageBox::DestructiveRole);
        QPushButton* stay = m_box->addButton(tr("Ne pas quitter"), QMessageBox::RejectRole);
        // Return and Escape keep the window: giving the saves up is only ever a click of its own.
        m_box->setDefaultButton(stay);
        m_box->setEscapeButton(stay);
        connect(m_box, &QMessageBox::buttonClicked, this, &SavesAtQuit::onBoxButtonClicked);
        // Closed by its title bar or Alt+F4, the box is answered as by Escape.
        connect(m_box, &QDialog::finished, this, &SavesAtQuit::onBoxFinished);
        m_stayButton = stay;
        m_box->installEventFilter(this);
    }
    m_box->setText(text);
    m_stayButton->setVisible(!HalvorenApplication::isEndingWithoutQuestion());
    const bool waits = m_settingsPending || m_validationsPending || m_writesPending;
    m_giveUpButton->setText(waits ? tr("Quitter sans attendre") : tr("Quitter quand même"));
    QStringList givenUp;
    if (m_preparedPending)
        givenUp << tr("« %1 » abandonne ce que vous avez préparé et pas appliqué.").arg(m_giveUpButton->text());
    if (m_validationsPending)
        givenUp << tr("« Quitter sans attendre » abandonne l'enregistrement des validations qui ne sont pas encore "
                      "écrites.");
    if (m_settingsPending)
        givenUp << tr("« Quitter sans attendre » abandonne les derniers changements des préférences.");
    if (m_writesPending && !FilesBeingWritten::works().isEmpty())
        givenUp << tr("« Quitter sans attendre » abandonne les fichiers qui attendent leur tour ; celui en cours "
                      "d'écriture s'achève sans que son issue soit vérifiée.");
    if (m_writesPending && removalsWaiting())
        givenUp << tr("« Quitter sans attendre » abandonne les suppressions qui attendent leur tour : leurs "
                      "validations restent.");
    if (m_writesPending && !WorkNamedAtQuit::underWay().isEmpty())
        givenUp << tr("« Quitter sans attendre » arrête les téléchargements en cours : leurs enregistrements sont "
                      "gardés dans un fichier partiel, le fichier choisi n'est pas remplacé.");
    m_box->setInformativeText(givenUp.join(QLatin1Char('\n')));
    // Shown without waiting for an answer: the window's thread goes on, and a close given
    // meanwhile comes to the window, which leaves it to this box.
    ShownQuestions::instance().show(m_box);
}

bool SavesAtQuit::eventFilter(QObject* watched, QEvent* event)
{
    // In an end without question the box goes with the wait it tells of: neither the end's
    // rounds of closes nor Escape (its hidden "Ne pas quitter") take it away.
    if (watched == m_box && m_waiting && HalvorenApplication::isEndingWithoutQuestion()) {
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
        if (event->type() == QEvent::Close || escape) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SavesAtQuit::onBoxButtonClicked(QAbstractButton* button)
{
    if (!m_waiting)
        return;
    if (button != m_giveUpButton) {
        m_waiting = false;
        return;
    }
    giveUpAndClose();
}

void SavesAtQuit::onBoxFinished()
{
    if (m_waiting && m_box->clickedButton() != m_giveUpButton)
        m_waiting = false;
}

void SavesAtQuit::giveUpAndClose()
{
    m_waiting = false;
    // Told in the log and its banner before the window goes.
    if (m_settingsPending && m_settings)
        m_settings->dropUnsavedChanges();
    if (m_validationsPending && m_validations)
        m_validations->giveUpSave();
    if (m_writesPending)
        giveUpWrites();
    if (m_preparedPending)
        tellPreparedGivenUp();
    m_preparedPending = false;
    m_settingsPending = false;
    m_validationsPending = false;
    m_writesPending = false;
    m_done = true;
    // Answered: no question of the window's stands in the way of its close any more.
    m_box->hide();
    m_window->close();
}

/*
 * Puts off the window's close until the settings are stored. The first close starts the save and
 * is refused; the end of the save, or the operator giving it up, marks the object done and closes
 * the window again, and that second close is let through.
 */
#include "SettingsSaveAtQuit.h"

#include "settings/HalvorenSettings.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace
{
const int boxDelayMSecs = 300;
}

SettingsSaveAtQuit::SettingsSaveAtQuit(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

bool SettingsSaveAtQuit::allowsClose(HalvorenSettings* settings)
{
    if (m_done || !settings)
        return true;
    if (m_waiting) {
        m_box->show();
        m_box->raise();
        return false;
    }
    m_settings = settings;
    m_waiting = true;
    m_asking = true;
    // The callback may run before save() returns. A success then only sets m_done, and the test
    // below allows the close already in progress instead of starting a second one.
    settings->save(this, [this](bool stored, const QString& cause, bool retrying) {
        onSaveEnded(stored, cause, retrying);
    });
    m_asking = false;
    if (m_done)
        return true;
    // A save that ends at once closes the window without a box flashing by.
    QTimer::singleShot(boxDelayMSecs, this, [this] {
        // A failure told within the delay has its box up already, and this general text must not
        // replace its cause.
        if (m_waiting && (!m_box || !m_box->isVisible()))
            showBox(tr("Les préférences sont en cours d'enregistrement : HALVOREN se fermera dès qu'elles seront "
                       "enregistrées."));
    });
    return false;
}

void SettingsSaveAtQuit::onSaveEnded(bool stored, const QString& cause, bool retrying)
{
    // The operator chose to stay meanwhile: a save that ends late must not close the window.
    if (!m_waiting)
        return;
    if (stored) {
        m_waiting = false;
        // Set before close(), which asks allowsClose() again and would otherwise be refused.
        m_done = true;
        if (m_asking)
            return;
        if (m_box)
            m_box->hide();
        m_window->close();
        return;
    }
    // m_waiting stays set after a failure: a retry that succeeds later still closes the window,
    // and the box's buttons still count.
    if (retrying)
        showBox(tr("Les préférences ne sont pas encore enregistrées (%1) : HALVOREN se fermera dès qu'elles le "
                   "seront, le fichier libéré.")
                    .arg(cause));
    else
        showBox(tr("Les préférences n'ont pas pu être enregistrées (%1).").arg(cause));
}

void SettingsSaveAtQuit::showBox(const QString& text)
{
    if (!m_box) {
        m_box = new QMessageBox(QMessageBox::Information, tr("Fermeture de HALVOREN"), QString(), QMessageBox::NoButton,
                                m_window);
        m_box->setObjectName(QStringLiteral("settingsSaveAtQuitBox"));
        m_giveUpButton = m_box->addButton(tr("Quitter sans attendre"), QMessageBox::DestructiveRole);
        m_box->addButton(tr("Ne pas quitter"), QMessageBox::RejectRole);
        m_box->setWindowModality(Qt::WindowModal);
        connect(m_box, &QMessageBox::buttonClicked, this, &SettingsSaveAtQuit::onBoxButtonClicked);
    }
    m_box->setText(text);
    m_box->setInformativeText(tr("« Quitter sans attendre » abandonne les derniers changements des préférences."));
    // Shown without waiting for an answer: the window's thread goes on.
    m_box->open();
}

void SettingsSaveAtQuit::onBoxButtonClicked(QAbstractButton* button)
{
    if (!m_waiting)
        return;
    // Staying ends only the wait: the save is not cancelled, and the next close calls save() anew.
    m_waiting = false;
    if (button != m_giveUpButton)
        return;
    m_settings->dropUnsavedChanges();
    m_done = true;
    m_window->close();
}

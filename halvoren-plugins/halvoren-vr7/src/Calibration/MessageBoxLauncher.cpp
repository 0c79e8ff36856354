#include "Calibration/MessageBoxLauncher.h"

#include <QEvent>
#include <QMessageBox>

MessageBoxLauncher::MessageBoxLauncher()
    : QObject(nullptr)
{
}

MessageBoxLauncher::~MessageBoxLauncher()
{
    delete msgBox;
}

bool MessageBoxLauncher::event(QEvent* event)
{
    if (event->type() != static_cast<QEvent::Type>(ShowEventType))
        return QObject::event(event);
    msgBox = new QMessageBox;
    msgBox->setWindowTitle(tr("Etalonnage de la polarité"));
    msgBox->setIcon(QMessageBox::Information);
    msgBox->setText(tr("Veuillez retourner le capteur VR7 pendant 1 seconde et le remettre à l'endroit.\r\n"
                       "Cliquer sur Ok, une fois l'opération effectuée."));
    connect(msgBox, &QMessageBox::finished, this, &MessageBoxLauncher::closed);
    connect(msgBox, &QMessageBox::finished, this, &QObject::deleteLater);
    msgBox->show();
    return true;
}

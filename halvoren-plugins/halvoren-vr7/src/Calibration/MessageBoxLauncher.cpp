#include "Calibration/MessageBoxLauncher.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// The program's main window, which the box belongs to; null when it shows none.
QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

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
    // The run ended before the box could be shown.
    if (m_closeRequested) {
        deleteLater();
        return true;
    }
    // A box of the main window's own stays above it, whatever the operator clicks.
    msgBox = new QMessageBox(mainWindow());
    msgBox->setWindowTitle(tr("Etalonnage de la polarité"));
    msgBox->setIcon(QMessageBox::Information);
    msgBox->setText(tr("Veuillez retourner le capteur VR7 pendant 1 seconde et le remettre à l'endroit.\r\n"
                       "Cliquer sur Ok, une fois l'opération effectuée."));
    msgBox->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    msgBox->setWindowModality(Qt::NonModal);
    // Escape and the window's close button answer Cancel too.
    connect(msgBox.data(), &QMessageBox::finished, this, [this] {
        if (msgBox->clickedButton() && msgBox->clickedButton() == msgBox->button(QMessageBox::Cancel))
            Q_EMIT canceled();
        else
            Q_EMIT closed();
        deleteLater();
    });
    msgBox->show();
    return true;
}

void MessageBoxLauncher::closeBox()
{
    m_closeRequested = true;
    if (!msgBox)
        return;
    // Closed for the operator: no answer of his is told.
    disconnect(msgBox.data(), nullptr, this, nullptr);
    msgBox->hide();
    deleteLater();
}

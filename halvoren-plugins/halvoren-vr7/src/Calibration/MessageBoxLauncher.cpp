#include "Calibration/MessageBoxLauncher.h"

#include "Calibration/PolarityBoxLink.h"

#include <QAbstractButton>
#include <QApplication>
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

void MessageBoxLauncher::show(const std::shared_ptr<PolarityBoxLink>& link)
{
    // A box of the main window's own stays above it, whatever the operator clicks.
    auto* box = new QMessageBox(mainWindow());
    auto* launcher = new MessageBoxLauncher(link, box);
    if (!link->joinBox(launcher)) {
        delete box;
        return;
    }
    box->setWindowTitle(tr("Étalonnage de la polarité"));
    box->setIcon(QMessageBox::Information);
    box->setText(tr("Veuillez retourner le capteur VR7 pendant 1 seconde et le remettre à l'endroit.\r\n"
                    "Cliquer sur Ok, une fois l'opération effectuée."));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setWindowModality(Qt::NonModal);
    // OK confirms the turn; Escape and Cancel click Cancel. The window's close button rejects
    // the box before it names the button it stands for: no button is clicked yet then.
    connect(box, &QMessageBox::finished, launcher, [launcher, box](int result) {
        const QAbstractButton* clicked = box->clickedButton();
        launcher->m_link->tellRun(clicked ? clicked == box->button(QMessageBox::Ok) : result == QDialog::Accepted);
        box->deleteLater();
    });
    box->show();
}

MessageBoxLauncher::MessageBoxLauncher(std::shared_ptr<PolarityBoxLink> link, QMessageBox* box)
    : QObject(box),
      m_link(std::move(link)),
      m_box(box)
{
}

MessageBoxLauncher::~MessageBoxLauncher()
{
    m_link->leaveBox();
}

void MessageBoxLauncher::closeBox()
{
    // Closed for the operator: no answer of his is told.
    disconnect(m_box, nullptr, this, nullptr);
    m_box->hide();
    m_box->deleteLater();
}

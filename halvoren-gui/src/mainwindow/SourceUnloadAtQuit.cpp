#include "SourceUnloadAtQuit.h"

#include "DataSourceController.h"
#include "log/LoggerFactory.h"
#include "utils/qt/ShownQuestions.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Halvoren::Core::Log;

namespace
{
// A source that lets go at once closes the window without a box flashing by.
const int boxDelayMSecs = 300;
} // namespace

SourceUnloadAtQuit::SourceUnloadAtQuit(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

bool SourceUnloadAtQuit::allowsClose()
{
    DataSourceController* controller = DataSourceController::instance();
    if (m_done) {
        m_done = false;
        return true;
    }
    if (m_waiting) {
        if (m_box && m_box->isVisible())
            ShownQuestions::instance().raiseCurrent();
        return false;
    }
    if (!controller->isDataSourceActive())
        return true;
    m_waitText = controller->getDataSourceCalibrationState() == CALIBRATION_ON
                     ? tr("Fermeture : attente de la réponse de l'appareil à l'arrêt de l'étalonnage…")
                     : tr("Fermeture : attente de la déconnexion de la source de données…");
    connect(controller, &DataSourceController::dataSourceUnloaded, this, &SourceUnloadAtQuit::onUnloaded,
            Qt::UniqueConnection);
    // Also gives up a source asked for while another was being let go.
    controller->destroyActiveDataSource();
    if (!controller->isDataSourceActive())
        return true;
    m_waiting = true;
    HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("SourceUnloadAtQuit")), LogLevels::Info,
                 m_waitText);
    QTimer::singleShot(boxDelayMSecs, this, [this] {
        if (m_waiting)
            showBox();
    });
    return false;
}

void SourceUnloadAtQuit::onUnloaded()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_done = true;
    if (m_box)
        m_box->hide();
    m_window->close();
}

bool SourceUnloadAtQuit::eventFilter(QObject* watched, QEvent* event)
{
    // The box goes with the wait it tells of, not with the questions an end closes.
    if (watched == m_box && event->type() == QEvent::Close && m_waiting) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SourceUnloadAtQuit::showBox()
{
    if (!m_box) {
        // No button: the wait is bounded, and the source is already being let go.
        m_box = new QDialog(m_window);
        m_box->setObjectName(QStringLiteral("sourceUnloadAtQuitBox"));
        m_box->installEventFilter(this);
        m_box->setWindowTitle(tr("Fermeture de HALVOREN"));
        auto* layout = new QVBoxLayout(m_box);
        m_label = new QLabel(m_box);
        m_label->setWordWrap(true);
        layout->addWidget(m_label);
        auto* busy = new QProgressBar(m_box);
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        layout->addWidget(busy);
    }
    m_label->setText(m_waitText);
    // Shown without waiting for an answer: the window's thread goes on, and the window's
    // controls wait behind the box.
    ShownQuestions::instance().show(m_box);
}

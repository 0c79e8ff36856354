/*
 * A label with a fixed text whose visibility follows the data source: each dataSourceEvent
 * re-evaluates the connection state and the board's mode.
 */
#include "InternalWidgets/VR7BootMonitorNotice.h"

#include "records/VR7InternalState.h"
#include "VR7DataSource.h"

VR7BootMonitorNotice::VR7BootMonitorNotice(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("bootMonitorNoticeLabel"));
    setWordWrap(true);
    setFrameShape(QFrame::StyledPanel);
    setMargin(6);
    setText(tr("Aucun logiciel interne n'est installé : seul le moniteur de démarrage du VR7 répond. Les pages "
               "restent vides tant que le logiciel interne n'est pas installé depuis la page « Logiciel interne »."));
    // Stays hidden until a data source shows that the notice applies.
    hide();
}

void VR7BootMonitorNotice::setDataSource(VR7DataSource* dataSource)
{
    m_dataSource = dataSource;
    if (!dataSource)
        return;
    connect(dataSource, &VR7DataSource::dataSourceEvent, this, &VR7BootMonitorNotice::updateNotice);
    // The source may already be connected, so its present state is read without waiting for an
    // event.
    updateNotice();
}

void VR7BootMonitorNotice::updateNotice()
{
    // The QPointer turns null once the source is destroyed, so it is tested first.
    setVisible(m_dataSource && m_dataSource->getConnectionState() == CONNECTED
               && m_dataSource->getVR7InternalState()->mode() == VR7InternalState::MANUFACTORY_MODE);
}

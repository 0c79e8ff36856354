/*
 * Turns the controller's list of devices still owed a calibration stop into the banner's standing
 * warning. Each signal replaces the whole text, so nothing is remembered here between two signals.
 */
#include "OwedStopsWarning.h"

#include "widgets/ToastWidget.h"

#include "IDataSourceController.h"

OwedStopsWarning::OwedStopsWarning(IDataSourceController* controller, ToastWidget* banner, QObject* parent)
    : QObject(parent)
    , m_banner(banner)
{
    connect(controller, &IDataSourceController::dataSourceCalibrationStopsOwed, this, &OwedStopsWarning::onStopsOwed);
}

void OwedStopsWarning::onStopsOwed(const QStringList& devices)
{
    // An empty list passes an empty text. For two devices A and B, tr() puts the count in %n and
    // arg() then puts "A, B" in %1.
    const QString names = devices.join(QStringLiteral(", "));
    // The French source texts read right without a translation: one device is told in the
    // singular.
    m_banner->setStandingWarning(
        devices.isEmpty()      ? QString()
        : devices.size() == 1 ? tr("L'appareil %1 exécute peut-être encore son excitation d'étalonnage : "
                                   "l'arrêt lui sera envoyé dès la prochaine connexion.")
                                    .arg(names)
                              : tr("Les %n appareils %1 exécutent peut-être encore leur excitation "
                                   "d'étalonnage : l'arrêt sera envoyé à chacun dès sa prochaine "
                                   "connexion.",
                                   nullptr, devices.size())
                                    .arg(names));
}

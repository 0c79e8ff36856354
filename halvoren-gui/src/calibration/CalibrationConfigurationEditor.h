#ifndef CALIBRATIONCONFIGURATIONEDITOR_H
#define CALIBRATIONCONFIGURATIONEDITOR_H

#include "ILogger.h"

class CalibrationManager;
class ICalibrationConfigurationWidget;
class QLayout;
class QString;

// How the calibration dialog and the validation view get the parameter editor of a
// calibration: the driver's own when it has one, the program's table otherwise, loaded with
// the configuration stored for that calibration and driver.
class CalibrationConfigurationEditor
{
public:
    // Null when the calibration is not supported by the active source (or there is no manager).
    static ICalibrationConfigurationWidget* create(CalibrationManager* manager, const QString& name,
                                                   const HalvorenLogger& logger);
    // Takes the editor out of the layout and deletes it once control is back in the event
    // loop (it may be the sender of the signal being handled); editor is set to null.
    static void remove(ICalibrationConfigurationWidget*& editor, QLayout* layout);

private:
    CalibrationConfigurationEditor() = delete;
};

#endif // CALIBRATIONCONFIGURATIONEDITOR_H

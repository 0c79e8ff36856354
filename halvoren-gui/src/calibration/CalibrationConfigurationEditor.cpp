/*
 * Makes and disposes of a calibration's parameter editor. create() asks the manager for a widget
 * first, falls back to the generic table, and loads either through the same interface; remove()
 * also clears the caller's pointer, so a second call does nothing.
 */
#include "CalibrationConfigurationEditor.h"

#include "CalibrationConfigurationWidget.h"

#include "calibration/CalibrationManager.h"

#include <QLayout>

using namespace Halvoren::Core::Log;

ICalibrationConfigurationWidget* CalibrationConfigurationEditor::create(CalibrationManager* manager,
                                                                        const QString& name,
                                                                        const HalvorenLogger& logger)
{
    if (!manager || !manager->isCalibrationSupported(name))
        return nullptr;
    const CalibrationConfiguration configuration = manager->loadCalibrationConfiguration(name);
    ICalibrationConfigurationWidget* editor = manager->createConfigurationWidget(name);
    if (!editor) {
        HALVOREN_LOG(logger, LogLevels::Debug,
                     QStringLiteral("La source de données ne dispose pas d'un widget de configuration pour le type de "
                                    "calibration %1, utilisation du widget par défaut")
                         .arg(name));
        // Made without a parent: until the caller places it in a layout, nothing else deletes it.
        auto* table = new CalibrationConfigurationWidget;
        table->setCalibrationType(manager->getTypeFromName(name));
        editor = table;
    }
    editor->setConfiguration(configuration);
    return editor;
}

void CalibrationConfigurationEditor::remove(ICalibrationConfigurationWidget*& editor, QLayout* layout)
{
    if (!editor)
        return;
    layout->removeWidget(editor);
    // Leaving the layout does not hide a widget, and deleteLater() keeps it alive for now: it
    // would stay drawn at its old place.
    editor->hide();
    editor->deleteLater();
    editor = nullptr;
}

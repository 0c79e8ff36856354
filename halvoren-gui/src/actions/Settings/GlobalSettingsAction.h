#ifndef GLOBALSETTINGSACTION_H
#define GLOBALSETTINGSACTION_H

#include <QAction>

// Opens the global settings dialog.
class GlobalSettingsAction : public QAction
{
    Q_OBJECT
public:
    explicit GlobalSettingsAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // GLOBALSETTINGSACTION_H

#ifndef OPENFILEACTION_H
#define OPENFILEACTION_H

#include <QAction>
#include <QScopedPointer>

class ImportDataController;
class OpenFileActionPrivate;

// Opens a recorded signal file for import.
class OpenFileAction : public QAction
{
    Q_OBJECT
public:
    explicit OpenFileAction(QObject* parent);
    ~OpenFileAction() override;

    void setImportDataController(ImportDataController* controller);

private Q_SLOTS:
    void onActionTriggered();

private:
    // Imports the chosen file; nothing when none was chosen.
    void open(const QString& path);

    QScopedPointer<OpenFileActionPrivate> d;
};

#endif // OPENFILEACTION_H

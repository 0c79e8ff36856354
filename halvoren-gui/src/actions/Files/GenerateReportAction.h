#ifndef GENERATEREPORTACTION_H
#define GENERATEREPORTACTION_H

#include <QAction>
#include <QList>
#include <QScopedPointer>

class GenerateReportActionPrivate;
class ValidationManager;
class ValidationTreeWidgetItem;

// Writes an RTF report of chosen saved validations and opens it.
class GenerateReportAction : public QAction
{
    Q_OBJECT
public:
    explicit GenerateReportAction(QObject* parent);
    ~GenerateReportAction() override;

    void setValidationManager(ValidationManager* manager);

    // Asks for the report file, has the report of the given validations written there (off the
    // window's thread: the call returns before) and, once written, hands it to the desktop. The validation selection dialog calls it with the
    // validations the operator checked.
    void writeReport(const QList<ValidationTreeWidgetItem*>& validations);

private Q_SLOTS:
    void onActionTriggered();
    void onReportGenerated(const QString& path, bool written);

private:
    QScopedPointer<GenerateReportActionPrivate> d;
};

#endif // GENERATEREPORTACTION_H

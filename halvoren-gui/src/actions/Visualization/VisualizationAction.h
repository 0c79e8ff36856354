#ifndef VISUALIZATIONACTION_H
#define VISUALIZATIONACTION_H

#include <QAction>
#include <QScopedPointer>

class VisualizationController;
class VisualizationActionPrivate;

// Base of the plot commands: holds the visualization controller and turns its selection and
// synchronisation signals into three hooks, so each command keeps its enabled state in step
// with the plots.
class VisualizationAction : public QAction
{
    Q_OBJECT
public:
    explicit VisualizationAction(QObject* parent);
    ~VisualizationAction() override;

    virtual void setVisualizationController(VisualizationController* controller);

protected:
    virtual void initSettings();
    VisualizationController* getVisualizationController() const;

protected Q_SLOTS:
    virtual void onSelectedPlotWidgetsChanged();
    virtual void onSynchronizationHorizontalStateChanged(int state);
    virtual void onSynchronizationVerticalStateChanged(int state);

private:
    QScopedPointer<VisualizationActionPrivate> d;
};

#endif // VISUALIZATIONACTION_H

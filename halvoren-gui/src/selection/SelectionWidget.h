#ifndef SELECTIONWIDGET_H
#define SELECTIONWIDGET_H

#include <QDateTime>
#include <QPoint>
#include <QScopedPointer>
#include <QTime>
#include <QWidget>

namespace Ui {
class SelectionWidget;
}
class QTreeWidgetItem;
class SelectionTreeWidgetItem;
class SelectionWidgetPrivate;

// The selection dock's content: one searchable tab per root node of the active data source,
// the imported files and the saved validations, and the acquisition controls (mode, deferred
// window, start and stop, recording). The trees are the data manager's: the dock shows them
// and keeps its tabs in step with them. The mode and the deferred window go into the shared
// start command, which hands them to the controller when the acquisition starts.
class SelectionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SelectionWidget(QWidget* parent = nullptr);
    ~SelectionWidget() override;

public Q_SLOTS:
    void updateDataSourceAcquiredNodesTreeWidget();
    void reloadSaveRepository();

private Q_SLOTS:
    void onInitializeTabWidget();
    void onDifferedTimeRadioStateChanged(bool toggled);
    void onStartTimeEditChangedChanged(QDateTime startDateTime);
    void onDurationTimeEditChanged(QTime durationTime);
    void onImportCustomContextMenuRequested(QPoint pos);
    void onSaveCustomContextMenuRequested(QPoint pos);
    void onDisplayCustomContextMenuRequested(SelectionTreeWidgetItem* item, QPoint pos);
    void onImportedSearchBoxTextChanged(QString text);
    void onValidationSelectedChanged(QTreeWidgetItem* currentItem, QTreeWidgetItem* previousItem);
    void onValidationSearchBoxTextChanged(QString text);

private:
    // What the proposed start follows, as the label says it.
    static QString followedClock(bool deviceClock);
    void updateActionStartAcquisition();
    void updateSaveSelectionPage();

    Ui::SelectionWidget* ui;
    QScopedPointer<SelectionWidgetPrivate> d;
};

#endif // SELECTIONWIDGET_H

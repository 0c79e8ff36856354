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

    // The start of the default deferred window at nowUtc: the last whole UTC hour that ended
    // at least five minutes before.
    static QDateTime defaultDeferredStart(const QDateTime& nowUtc);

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
    // Proposes the default start by the device's clock when its source knows it, else by
    // the computer's, until the operator sets a start; the label says which clock.
    void offerDefaultStart();
    void updateActionStartAcquisition();
    void updateSaveSelectionPage();

    Ui::SelectionWidget* ui;
    QScopedPointer<SelectionWidgetPrivate> d;
};

#endif // SELECTIONWIDGET_H

#ifndef HALVOREN_SELECTIONLIMIT_H
#define HALVOREN_SELECTIONLIMIT_H

#include "ILogger.h"

#include <QtGlobal>

class DataManager;
class DataNodesManager;
class QTreeWidgetItem;
class SelectionTreeWidgetItem;

// The operator selects a few sample channels at a time, all origins together (the data
// source, imported files, saved validations): counts them, keeps a check past the limit
// from selecting, and tells each gesture's refusals once, at its end.
class SelectionLimit
{
public:
    SelectionLimit(DataManager* manager, HalvorenLogger logger);

    int selected() const { return m_selected; }
    int maximum() const { return m_maximum; }
    // Checked, or partly: some of its children are.
    static bool showsChecked(QTreeWidgetItem* item);

    // The limit rule: unselecting is always allowed, and so is selecting a node without
    // samples. A channel the rule keeps from being selected is noted, to be told at the
    // gesture's end.
    bool mayUpdate(SelectionTreeWidgetItem* item, int state);
    // A node of the item was selected or released.
    void count(SelectionTreeWidgetItem* item, bool selected);
    // Counted again from what the trees show checked.
    void recount(const QList<DataNodesManager*>& origins);

    // One operator's gesture (a click, or a file whose channels check themselves): the
    // channels the limit refused are told once, when the outermost gesture ends.
    class Gesture
    {
    public:
        explicit Gesture(SelectionLimit& limit);
        ~Gesture();
        Q_DISABLE_COPY(Gesture)

    private:
        SelectionLimit& m_limit;
    };

private:
    DataManager* q;
    HalvorenLogger m_logger;
    int m_selected = 0;
    int m_maximum = 8;
    int m_gestureDepth = 0;
    bool m_refusedAtLimit = false;
};

#endif // HALVOREN_SELECTIONLIMIT_H

#ifndef HALVOREN_CUTCELLTOOLTIP_H
#define HALVOREN_CUTCELLTOOLTIP_H

#include <QObject>

class QAbstractItemView;

// Shows, on the view's tool-tip request, the whole text of a cell its column cuts; a cell
// shown whole, or one whose model gives a tool tip of its own, is left to the view. The
// filter is a child of the view and lives as long as it.
class CutCellToolTip : public QObject
{
    Q_OBJECT
public:
    static void install(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CutCellToolTip(QAbstractItemView* view);

    QAbstractItemView* m_view;
};

#endif // HALVOREN_CUTCELLTOOLTIP_H

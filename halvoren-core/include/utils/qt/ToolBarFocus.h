#ifndef HALVOREN_TOOLBARFOCUS_H
#define HALVOREN_TOOLBARFOCUS_H

#include "HalvorenCoreExport.h"

#include <QObject>

class QToolBar;

// Qt gives the buttons a tool bar makes for its commands no keyboard focus: an operator
// without a mouse could never press ▶, ■ or "connect" there. This makes every button of a
// tool bar, those it makes later included, a Tab stop like any other tool button; a
// disabled one stays out of the walk, as Qt leaves every disabled control.
class HALVOREN_CORE_EXPORT ToolBarFocus : public QObject
{
    Q_OBJECT
public:
    static void reachByTab(QToolBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToolBarFocus(QToolBar* bar);
    static void reach(QObject* child);
};

#endif // HALVOREN_TOOLBARFOCUS_H

#ifndef HALVORENTREEWIDGET_H
#define HALVORENTREEWIDGET_H

#include <QTreeWidget>

// A node tree whose node items can be dragged, one at a time, onto the time-series view.
class HalvorenTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit HalvorenTreeWidget(QWidget* parent = nullptr);

protected:
    QStringList mimeTypes() const override;
    // Exactly one node item gives the node's identity; anything else starts no drag.
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;
};

#endif // HALVORENTREEWIDGET_H

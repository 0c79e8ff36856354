#ifndef SELECTIONTABPAGE_H
#define SELECTIONTABPAGE_H

#include <QPoint>
#include <QWidget>

class QLineEdit;
class QTreeWidget;
class SelectionTreeWidgetItem;
class SelectionTabPagePrivate;

// One root node of the active data source on a tab of the selection dock: a search box
// above the node tree. The items are the data manager's: the page shows and filters them,
// and gives them back when it goes.
class SelectionTabPage : public QWidget
{
    Q_OBJECT
public:
    explicit SelectionTabPage(QWidget* parent = nullptr);
    ~SelectionTabPage() override;

    // The only top-level item of the tree; null when there is none or more than one.
    SelectionTreeWidgetItem* rootItem() const;
    // Takes the data manager's items out of the tree, untouched; the page's destructor does
    // it too. For a page that goes while its items may be shown elsewhere at once.
    void releaseItems();

    // Stations whose name holds the text (any case) stay shown with everything below
    // them; the levels above a station are shown while one of their stations is; leaves
    // outside any station stay shown. Returns whether the item is shown.
    static bool updateSectionItemVisibility(SelectionTreeWidgetItem* item, const QString& text);

public Q_SLOTS:
    void setRootItem(SelectionTreeWidgetItem* item);

Q_SIGNALS:
    void displayCustomContextMenuRequested(SelectionTreeWidgetItem* item, QPoint pos);

private Q_SLOTS:
    void onSearchBoxChanged(QString text);
    void onSelectionContextMenuRequested(QPoint pos);

private:
    QTreeWidget* m_selectionTreeWidget;
    QLineEdit* m_searchBoxLineEdit;
    SelectionTabPagePrivate* d;
};

#endif // SELECTIONTABPAGE_H

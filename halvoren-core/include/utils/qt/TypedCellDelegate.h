#ifndef HALVOREN_TYPEDCELLDELEGATE_H
#define HALVOREN_TYPEDCELLDELEGATE_H

#include "HalvorenCoreExport.h"
#include <QStyledItemDelegate>

// A table delegate whose number cells keep a text their editor refused: however the editing
// ends (Return, Tab, a click elsewhere), the cell shows the text as typed, marked, and keeps
// the value it held; the command that reads the table asks RefusedFields first. Reopened,
// the cell's editor shows the text again; Escape takes the cell's value back.
class HALVOREN_CORE_EXPORT TypedCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role
    {
        // The text as typed, and why it was refused.
        RefusedTextRole = Qt::UserRole + 0x486,
        RefusalRole
    };

    explicit TypedCellDelegate(QObject* parent = nullptr);

    bool eventFilter(QObject* object, QEvent* event) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // A refused text stays in the cell beside the value it held; a text taken is stored as
    // the cell's value, and only then is a text the cell kept forgotten.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const final;

protected:
    // For setEditorData, once the editor shows the cell's value: a refused text the cell
    // keeps goes back into its editor.
    void showRefusedText(QWidget* editor, const QModelIndex& index) const;
    // Stores the value of an editor whose text is taken.
    virtual void storeValue(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

#endif // HALVOREN_TYPEDCELLDELEGATE_H

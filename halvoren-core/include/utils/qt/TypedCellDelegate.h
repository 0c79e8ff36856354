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

protected:
    // For setEditorData, once the editor shows the cell's value: a refused text the cell
    // keeps goes back into its editor.
    void showRefusedText(QWidget* editor, const QModelIndex& index) const;
    // For setModelData: true when the editor holds a refused text, which the cell then keeps
    // beside the value it held; false when the editor's value is to be stored.
    bool keepsRefusedText(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

#endif // HALVOREN_TYPEDCELLDELEGATE_H

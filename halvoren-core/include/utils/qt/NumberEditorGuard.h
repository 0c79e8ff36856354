#ifndef HALVOREN_NUMBEREDITORGUARD_H
#define HALVOREN_NUMBEREDITORGUARD_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QScopedPointer>

#include <functional>

class QAbstractSpinBox;
class NumberEditorGuardPrivate;

// Stands by a numeric editor: when the operator ends his typing (Return, or leaving the
// field) on a text the editor does not take, it puts back the value the editor held before
// he began, and tells him under the editor why, and which value stays. The editor's own
// reading decides what is taken; a spin box left to itself would keep, in silence, the last
// value a part of the text made.
class HALVOREN_CORE_EXPORT NumberEditorGuard : public QObject
{
    Q_OBJECT
public:
    // `refusal`: why the editor's current text is not taken, empty when it is. The guard is
    // the editor's child.
    NumberEditorGuard(QAbstractSpinBox* editor, std::function<QString()> refusal);
    ~NumberEditorGuard() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScopedPointer<NumberEditorGuardPrivate> d;
};

#endif // HALVOREN_NUMBEREDITORGUARD_H

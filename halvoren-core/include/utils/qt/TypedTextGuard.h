#ifndef HALVOREN_TYPEDTEXTGUARD_H
#define HALVOREN_TYPEDTEXTGUARD_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QScopedPointer>

#include <functional>

class QAbstractSpinBox;
class TypedTextGuardPrivate;

// Stands by a typed editor (a number, a date), as Qt's validators keep an Intermediate
// text: when the operator ends his typing (Return, Tab, a click elsewhere, the window left or
// hidden) on a text the editor refuses, the text stays as typed, marked, with the word why,
// until he mends it or takes the former value back with Escape; no step starts from it. A
// spin box left to itself would put the former value's text back in silence, and whoever
// reads the field would take that value as typed; a dialog or a command asks RefusedFields
// first.
class HALVOREN_CORE_EXPORT TypedTextGuard : public QObject
{
    Q_OBJECT
public:
    // `refusal`: why the editor's current text is not taken, empty when it is. The guard is
    // the editor's child.
    TypedTextGuard(QAbstractSpinBox* editor, std::function<QString()> refusal);
    ~TypedTextGuard() override;

    // Why the editor's text is refused; empty when it is taken, or the editor takes no input.
    QString refusal() const;
    // The same for any guarded editor; empty for an editor without a guard.
    static QString refusalOf(const QWidget* editor);
    // Whether the editor holds a refused text; if so it is marked and the word shown: the
    // editor's own action (a step) does not go on from it.
    bool keepsRefusedText();

    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    // The program set the editor's value: the mark goes with the text it replaced.
    void onValueSet();

private:
    QScopedPointer<TypedTextGuardPrivate> d;
};

#endif // HALVOREN_TYPEDTEXTGUARD_H

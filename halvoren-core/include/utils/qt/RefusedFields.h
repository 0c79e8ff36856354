#ifndef HALVOREN_REFUSEDFIELDS_H
#define HALVOREN_REFUSEDFIELDS_H

#include "HalvorenCoreExport.h"
#include <QCoreApplication>
#include <QString>

#include <functional>

class QWidget;

// What a dialog or a command asks of its fields before it acts: whether one holds a text its
// editor refused (a number field, a table cell that kept the text, see TypedCellDelegate, a
// date field cleared to its "no date"). Such a field holds no value anybody typed: nothing
// goes on until it is mended.
class HALVOREN_CORE_EXPORT RefusedFields
{
    Q_DECLARE_TR_FUNCTIONS(RefusedFields)
public:
    // The first field of `area` shown and open to input that holds a refused text, named as
    // the operator reads it beside the field, with why (a date left empty is one); empty
    // when none does.
    static QString firstIn(const QWidget* area);
    // What a command asks before it reads the fields of `area`: the typing still under way
    // there ends as when the operator leaves the field (its text taken, or kept refused; a
    // cell's editor committed), then firstIn.
    static QString afterTyping(QWidget* area);
    // Once the operator was told, the keyboard goes to that first field (a cell's editor
    // opened), to mend it.
    static void focusFirstIn(const QWidget* area);
    // The head of a command that reads the fields of `area`: afterTyping, and when a field
    // refused its text, the operator told by `tell` (the field named, with why) and the
    // keyboard on that field. True when the command stops there.
    static bool stopCommand(QWidget* area, const std::function<void(const QString& refused)>& tell);
};

#endif // HALVOREN_REFUSEDFIELDS_H

#ifndef HALVOREN_PREPAREDATQUIT_H
#define HALVOREN_PREPAREDATQUIT_H

#include "HalvorenCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

#include <functional>

class PreparedAtQuitPrivate;

// What the operator prepared on a page and has not applied yet (a device's configuration typed
// or loaded): the program's quit names it and asks before giving it up; an end without question
// gives it up, told in the log. Listed for its owner's life, which says what it holds now.
class HALVOREN_CORE_EXPORT PreparedAtQuit : public QObject
{
public:
    // `prepared` names for the operator what is prepared now, empty when nothing is.
    PreparedAtQuit(std::function<QString()> prepared, QObject* parent);
    ~PreparedAtQuit() override;

    // What is prepared and not applied on every page now, oldest first.
    static QStringList now();

private:
    QScopedPointer<PreparedAtQuitPrivate> d;
};

#endif // HALVOREN_PREPAREDATQUIT_H

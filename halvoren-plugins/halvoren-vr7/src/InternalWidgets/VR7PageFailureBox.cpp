#include "InternalWidgets/VR7PageFailureBox.h"

#include "Utils/IVR7Prompter.h"
#include "Utils/VR7Prompter.h"

#include <QWidget>

bool VR7PageFailureBox::tell(QWidget* page, const QObject* source, const QString& title, const QString& text)
{
    // A page of the stack the operator left is hidden with it, as is every page of a closed
    // window.
    if (!source || !page->isVisible())
        return false;
    VR7Prompter::instance().inform(page, QMessageBox::Warning, title, text);
    return true;
}

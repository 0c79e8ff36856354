#include "InternalWidgets/VR7PageFailureBox.h"

#include "Utils/IVR7Prompter.h"
#include "Utils/VR7Prompter.h"
#include "VR7DataSource.h"

#include <QWidget>

bool showPageFailureBox(QWidget* page, const VR7DataSource* source, bool sentConnected, const QString& title,
                        const QString& text)
{
    // A page of the stack the operator left is hidden with it, as is every page of a closed
    // window.
    if (!source || (sentConnected && source->isClosedOnRequest()) || !page->isVisible())
        return false;
    VR7Prompter::instance().inform(page, QMessageBox::Warning, title, text, nullptr);
    return true;
}

#ifndef HALVOREN_TITLEROOM_H
#define HALVOREN_TITLEROOM_H

#include "HalvorenCoreExport.h"

class QWidget;

// The width a window needs for the desktop to show its whole title in the frame it draws:
// the title in the title bar's bold font, beside the frame's icon and buttons, within the
// screen. A window shown narrower than that has its title cut.
class HALVOREN_CORE_EXPORT TitleRoom
{
public:
    static int width(const QWidget* window);
    // Widens a window not yet shown to its title's room (a message box, as it lays itself out);
    // one wide enough is left as it is.
    static void make(QWidget* window);
};

#endif // HALVOREN_TITLEROOM_H

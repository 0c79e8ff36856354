#ifndef VR7PAGEFAILUREBOX_H
#define VR7PAGEFAILUREBOX_H

#include <QString>

class QObject;
class QWidget;

// The box that tells the operator a device request of a maintenance page failed. It opens
// only over the page that asked, while that page is on the screen and still bound to its
// source: over another page, or alone once the window closed or the source went, it would
// stand over what it does not concern (and hold the program's end). The source has logged
// the failure already; that line is what stays of it then.
class VR7PageFailureBox
{
public:
    // True when the box was shown (and closed by the operator).
    static bool tell(QWidget* page, const QObject* source, const QString& title, const QString& text);

private:
    VR7PageFailureBox() = delete;
};

#endif // VR7PAGEFAILUREBOX_H

#ifndef VR7PAGEFAILUREBOX_H
#define VR7PAGEFAILUREBOX_H

#include <QString>

class QWidget;
class VR7DataSource;

// The box that tells the operator a device request of a maintenance page failed. It opens
// only over the page that asked, while that page is on the screen and still bound to its
// source: over another page, or alone once the window closed or the source went, it would
// stand over what it does not concern (and hold the program's end). Nor does it open for a
// request sent to a connected source (`sentConnected`) whose link the operator closed
// himself since (a disconnection, a change of source, the program's end): that is his end,
// not a failure. The source has logged the request's end already; that line is what stays
// of it then. True when the box was shown (and closed by the operator).
bool showPageFailureBox(QWidget* page, const VR7DataSource* source, bool sentConnected, const QString& title,
                        const QString& text);

#endif // VR7PAGEFAILUREBOX_H

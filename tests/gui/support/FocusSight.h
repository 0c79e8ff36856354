#ifndef FOCUSSIGHT_H
#define FOCUSSIGHT_H

class QWidget;

// What the operator sees of the keyboard's focus.
namespace FocusSight {

// The pixels of the ring's colour between the focused control and the ring's outer edge, in
// a picture of its window: none when no ring stands around it or nothing of it is drawn.
int ringPixels(QWidget* control);

// Whether the ring shows: at least as many pixels as half the control's outline.
bool ringShows(QWidget* control);

// Whether the control stands whole in the views of the scroll areas holding it.
bool inSight(QWidget* control);

} // namespace FocusSight

#endif // FOCUSSIGHT_H

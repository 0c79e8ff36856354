#ifndef HALVOREN_SCREENSHOTS_H
#define HALVOREN_SCREENSHOTS_H

#include <QString>

class QImage;

// The pictures that tests running on a real X server leave for review.
namespace Screenshots {

// Writes the picture as <folder>/<name>.png, the folder made when missing and an older
// picture replaced; the file's path, empty when it could not be written.
QString save(const QImage& picture, const QString& folder, const QString& name);

// The distinct colours of the pixels on a grid `step` pixels apart: a blank picture has one
// or two.
int sampledColours(const QImage& picture, int step);

} // namespace Screenshots

#endif // HALVOREN_SCREENSHOTS_H

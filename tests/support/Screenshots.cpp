/*
 * Stores test pictures as PNG files and measures how varied their pixels are.
 */
#include "Screenshots.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>

namespace Screenshots {

QString save(const QImage& picture, const QString& folder, const QString& name)
{
    if (!QDir().mkpath(folder))
        return QString();
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Removed first, so a failed save does not leave an older picture behind.
    QFile::remove(file);
    return picture.save(file) ? file : QString();
}

int sampledColours(const QImage& picture, int step)
{
    QSet<QRgb> colours;
    // `step` must be positive, or the loops never advance.
    for (int y = 0; y < picture.height(); y += step)
        for (int x = 0; x < picture.width(); x += step)
            colours.insert(picture.pixel(x, y));
    return colours.size();
}

} // namespace Screenshots

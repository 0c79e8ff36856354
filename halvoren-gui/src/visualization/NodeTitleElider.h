#ifndef HALVOREN_NODETITLEELIDER_H
#define HALVOREN_NODETITLEELIDER_H

#include <QString>

class QFontMetrics;

// Fits a node's complete name ("XX.TST.00.2026.349.mseed/XX/TST/00/BDF") to the width of a
// plot's title. The path's first name, the file's or the device's, says least: it goes first,
// behind an ellipsis; the channel and the codes of its network, station and location stay
// whole, broken over lines after their separators when a large font needs it
// ("…/XX/TST/" then "00/BDF").
class NodeTitleElider
{
public:
    // The lines to show, separated by "\n".
    static QString elided(const QString& completeName, const QFontMetrics& metrics, int width);
};

#endif // HALVOREN_NODETITLEELIDER_H

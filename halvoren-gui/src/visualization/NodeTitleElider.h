#ifndef HALVOREN_NODETITLEELIDER_H
#define HALVOREN_NODETITLEELIDER_H

#include <QString>

class QFontMetrics;

// Fits a node's complete name ("XX.TST.00.2026.349.mseed/XX/TST/00/BDF") to the width of a
// plot's title. The path's first name, the file's or the device's, says least: it goes first,
// behind an ellipsis; the channel and the codes of its network, station and location stay
// whole, broken over lines after their separators when a large font needs it
// ("…/XX/TST/" then "00/BDF"). When another shown node bears the same codes (two day files
// of one station), the first name keeps the part that tells them apart
// ("…349.mseed/XX/TST/").
class NodeTitleElider
{
public:
    // The lines to show, separated by "\n". tellingFrom is where the first name starts to differ
    // from that of another node of the same codes: from there it is kept, cut at its end only
    // when a whole line cannot hold it; -1 when no other node shares the codes.
    // folder: the end of the file's folder that tells it from a file of the same name
    // (TellingFolders), shown before the name; the file's name, alike, gives way first.
    static QString elided(const QString& completeName, const QFontMetrics& metrics, int width, int tellingFrom = -1,
                          const QString& folder = QString());
    // The tellingFrom of completeName among the others shown: the start of the word (after
    // ".", "_" or "-") where its first name first differs from that of a name of the same
    // codes, the furthest over those names; -1 when none shares the codes, or when the first
    // names are alike too and cannot tell them apart.
    static int tellingFrom(const QString& completeName, const QStringList& others);
};

#endif // HALVOREN_NODETITLEELIDER_H

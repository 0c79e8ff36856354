#ifndef SHOWNTOOLTIP_H
#define SHOWNTOOLTIP_H

#include <QString>
#include <QTextDocument>
#include <QTextDocumentFragment>

// A tool tip's text as it reads: a long one wraps, as rich text, its paths broken after their
// separators.
inline QString shownToolTip(const QString& tip)
{
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText().remove(QChar(0x200B)) : tip;
}

#endif // SHOWNTOOLTIP_H

#ifndef HALVOREN_PLOTROWCAPTION_H
#define HALVOREN_PLOTROWCAPTION_H

#include "visualization/DisplayInfo.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QLabel;

// The column beside a time-series plot: the node's name and unit in the title, elided to
// the title's box, and below it the information of the display drawn (rate, sensitivity,
// extremes, amplitude, offset), "-" for what is not known. The row's images write the
// same lines.
class PlotRowCaption
{
    Q_DECLARE_TR_FUNCTIONS(PlotRowCaption)
public:
    // Fills these labels, with "-" for the name and unit until they are known.
    PlotRowCaption(QLabel* title, QLabel* information);

    void setName(const QString& name);
    // Where the name's first part differs from that of another plot of the same codes, kept
    // in the title; -1 when no other plot shares them (NodeTitleElider).
    void setTellingFrom(int position);
    // The file the plot's channel was read from, named in the title's tool tip (two files of
    // one name from two folders have alike titles); empty for a device's channel.
    void setFilePath(const QString& path);
    // The end of that file's folder, shown before the name where another plot's file bears
    // the same name (TellingFolders); empty otherwise.
    void setTellingFolder(const QString& folder);
    // The display drawn: its unit in the title, its information below.
    void setDisplayInfo(const DisplayInfo& info);
    const DisplayInfo& displayInfo() const;
    // Elides the title again to its box, whose room changed.
    void fitTitle();

    QString name() const;
    QString unit() const;
    // The title's two lines as shown; none before the first.
    QStringList titleLines() const;
    QStringList informationLines() const;

private:
    void showInformation();

    QLabel* m_title;
    QLabel* m_information;
    QString m_missing;
    QString m_nodeName = QStringLiteral("-");
    int m_tellingFrom = -1;
    QString m_filePath;
    QString m_tellingFolder;
    QString m_unit = QStringLiteral("-");
    // The title's two lines as shown, elided to its box.
    QString m_shownName;
    QString m_shownUnit;
    DisplayInfo m_displayInfo;
};

#endif // HALVOREN_PLOTROWCAPTION_H

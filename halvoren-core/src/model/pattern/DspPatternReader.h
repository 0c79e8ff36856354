#ifndef HALVOREN_DSPPATTERNREADER_H
#define HALVOREN_DSPPATTERNREADER_H

#include "HalvorenCoreExport.h"
#include "model/pattern/DspPattern.h"
#include "model/pattern/DspPatternInfo.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class DspPatternReaderPrivate;

// Reads reference spectrum pattern files: a header (Title, SigUnit, numbered legends) up
// to the "[Data]" line, then one line per frequency with one level per curve. Headers are
// read for a whole folder at start-up; curves only on demand.
class HALVOREN_CORE_EXPORT DspPatternReader : public QObject
{
    Q_OBJECT
public:
    explicit DspPatternReader(QObject* parent = nullptr);
    ~DspPatternReader() override;

    // The header of every file of the folder (unreadable files still give a record).
    QList<PDspPatternInfo> readTitles(const QString& path);
    // The header of one file; never null.
    PDspPatternInfo readTitle(const QString& fileName);
    // The curves of the record's file, one per legend, in legend order.
    QList<PDspPattern> read(PDspPatternInfo info);

private:
    QScopedPointer<DspPatternReaderPrivate> d;
};

#endif // HALVOREN_DSPPATTERNREADER_H

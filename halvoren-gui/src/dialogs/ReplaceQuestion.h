#ifndef REPLACEQUESTION_H
#define REPLACEQUESTION_H

#include "io/AnsweredTarget.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

// The program's own "existe déjà" question for a file chosen to be written (the choosers ask
// none): what the name stands for is taken when the question is asked, and asked about again
// when it changed kind while the question was open, saying what it became (a link and where it
// leads). The writer compares it once more before
// it writes (AnsweredTarget).
class ReplaceQuestion
{
    Q_DECLARE_TR_FUNCTIONS(ReplaceQuestion)

public:
    // True when the write may go on: nothing there, or the operator agreed to replace what
    // `answered` holds.
    static bool confirm(QWidget* parent, const QString& title, const QString& fileName, AnsweredTarget* answered);
    // `fileName` as a written file is told: a link names the file it leads to, the one that was
    // written. Looks at the disk: called off the window's thread.
    static QString writtenName(const QString& fileName);

private:
    ReplaceQuestion() = delete;
};

#endif // REPLACEQUESTION_H

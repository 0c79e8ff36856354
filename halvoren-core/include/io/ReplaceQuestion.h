#ifndef HALVOREN_REPLACEQUESTION_H
#define HALVOREN_REPLACEQUESTION_H

#include "HalvorenCoreExport.h"
#include "io/AnsweredTarget.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

// The program's own "existe déjà" question for a file chosen to be written (the choosers ask
// none), for the program's windows and the plug-ins' pages alike: what the name stands for is
// taken when the question is asked, a link named with where it leads, and asked about again
// when it changed kind while the question was open, saying what it became. The writer
// compares it once more before it writes (AnsweredTarget).
class HALVOREN_CORE_EXPORT ReplaceQuestion
{
    Q_DECLARE_TR_FUNCTIONS(ReplaceQuestion)

public:
    // Shows `text` with Yes and No through the caller's prompter; `answered` gets true on Yes.
    using Ask = std::function<void(const QString& text, std::function<void(bool yes)> answered)>;
    // `go` when the write may go on: nothing there, or the operator agreed to replace what
    // `answered` holds.
    using Decided = std::function<void(bool go, const AnsweredTarget& answered)>;

    // Asks when the name stands for something, and again when it changed kind meanwhile;
    // `decided` runs once, at once when nothing is asked.
    static void confirm(const QString& fileName, const Ask& ask, const Decided& decided);
    // `fileName` as a written file is told: a link names the file it leads to, the one that was
    // written. Looks at the disk: called off the window's thread.
    static QString writtenName(const QString& fileName);

private:
    // `text` the question asked about the name, empty at first.
    static void confirmFrom(const QString& fileName, const QString& text, const Ask& ask, const Decided& decided);

    ReplaceQuestion() = delete;
};

#endif // HALVOREN_REPLACEQUESTION_H

#ifndef HALVOREN_SAVEDVALIDATIONWORDS_H
#define HALVOREN_SAVEDVALIDATIONWORDS_H

#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>

class SavedValidationWordsPrivate;

// The words a saved validation holds, read in the running program's language. validation.ini
// keeps the words of the interface that saved it (the calibration's name, a parameter's unit
// such as "10 répétitions" or "10 repetitions"); a report made in another language gives
// its own for every word it knows in any of the program's languages, the others unchanged.
class SavedValidationWords
{
    Q_DECLARE_TR_FUNCTIONS(ValidationManager)

public:
    SavedValidationWords();
    ~SavedValidationWords();

    // Reads the program's translations ("halvoren-gui_*.qm") in that folder: the languages
    // a validation may have been saved in besides French.
    void setTranslationsFolder(const QString& folder);

    QString calibrationName(const QString& stored) const;
    QString status(const QString& stored) const;
    // The file's key of a calibration parameter ("Repeat") as a name for the reader.
    QString parameterName(const QString& key) const;
    QString parameterValue(const QString& stored) const;
    // "label : value" with the colon of the running program's language.
    static QString labelled(const QString& label, const QString& value = QString());

private:
    QScopedPointer<SavedValidationWordsPrivate> d;
};

#endif // HALVOREN_SAVEDVALIDATIONWORDS_H

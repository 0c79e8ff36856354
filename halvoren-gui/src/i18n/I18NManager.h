#ifndef I18NMANAGER_H
#define I18NMANAGER_H

#include "I18NLanguage.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>

class I18NManagerPrivate;

// The program's languages: one per "halvoren-gui_<code>.qm" file of the translations folder.
// The stored language's files are installed once at start-up; choosing another language only
// changes the current code (and announces it), the texts change at the next start.
class I18NManager : public QObject
{
    Q_OBJECT

public:
    explicit I18NManager(QObject* parent = nullptr);
    ~I18NManager() override;

    // Lists the languages of the folder; installs nothing.
    void initialize(const QString& directory);
    // Makes the code current and installs every "*<code>.qm" file of the folder.
    void initializeCurrentLanguage(const QString& code);
    // Makes the code current without installing anything, then emits languageChanged().
    void changeCurrentLanguage(const QString& code);

    // Ordered by code.
    QList<I18NLanguage> availableLanguages() const;
    // Empty code and name while no language is current.
    I18NLanguage getCurrentLanguage() const;

signals:
    void languageChanged();

private:
    QScopedPointer<I18NManagerPrivate> d;
};

#endif // I18NMANAGER_H

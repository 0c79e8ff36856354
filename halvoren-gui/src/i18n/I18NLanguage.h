#ifndef I18NLANGUAGE_H
#define I18NLANGUAGE_H

#include <QString>

// One language the translations folder offers: the code taken from its file name and the
// display name the file gives itself (empty when it gives none).
struct I18NLanguage
{
    QString code;
    QString name;
};

#endif // I18NLANGUAGE_H

#ifndef HALVOREN_HEALTHSTATEVALIDATORREADER_H
#define HALVOREN_HEALTHSTATEVALIDATORREADER_H

#include "HalvorenCoreExport.h"
#include "healthState/HealthStateValidatorConfig.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class HealthStateValidatorReaderPrivate;

// Parses the health-state rules file: "identifier.tag=value" lines ("#" starts a comment),
// every line of one identifier building one rule. The rules are the reader's children
// until someone takes them over.
class HALVOREN_CORE_EXPORT HealthStateValidatorReader : public QObject
{
    Q_OBJECT
public:
    explicit HealthStateValidatorReader(QObject* parent = nullptr);
    ~HealthStateValidatorReader() override;

    void setFileName(const QString& fileName);
    // True when every line could be read; a malformed "validator" entry makes it false
    // but the rest of the file is still read.
    bool read();
    // Sorted by identifier.
    QList<HealthStateValidatorConfig*> getConfigs() const;
    // The rule of the key's identifier, created when new; null for an empty identifier.
    HealthStateValidatorConfig* getConfig(const QString& key);
    // True when at least one rule was read.
    bool count() const;

private:
    QScopedPointer<HealthStateValidatorReaderPrivate> d;
};

#endif // HALVOREN_HEALTHSTATEVALIDATORREADER_H

#ifndef HALVOREN_HEALTHSTATEVALIDATOR_H
#define HALVOREN_HEALTHSTATEVALIDATOR_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QString>

class QValidator;
class HealthStateValidatorPrivate;

// Judges health-state values: a regular expression picks the values by key, a value
// validator (integer range, floating-point range or text pattern) judges their text.
class HALVOREN_CORE_EXPORT HealthStateValidator : public QObject
{
    Q_OBJECT
public:
    explicit HealthStateValidator(QObject* parent = nullptr);
    ~HealthStateValidator() override;

    // True when the selector matches anywhere in the key (case-sensitive).
    bool canValidate(QString& key);
    // True only when the whole value is acceptable; intermediate input counts as invalid.
    bool validate(QString& value);

    // Not owned. A null validator is refused (ERROR record) and the previous one kept.
    void setValidator(QValidator* validator);
    QValidator* getValidator() const;
    void setPropertyRegularExpression(const QRegularExpression& expression);
    QRegularExpression getPropertyRegularExpression() const;

private:
    QScopedPointer<HealthStateValidatorPrivate> d;
};

#endif // HALVOREN_HEALTHSTATEVALIDATOR_H

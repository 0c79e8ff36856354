#ifndef HALVOREN_VALIDATION_H
#define HALVOREN_VALIDATION_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataManager.h"
#include "validation/ValidationConfiguration.h"

#include <QImage>
#include <QObject>
#include <QScopedPointer>

class ValidationPrivate;

// One channel's validation as the operator registers it: where it is saved, what the panel
// and the manager recorded, the channel's samples over a time range, and two images.
class HALVOREN_CORE_EXPORT Validation : public QObject
{
    Q_OBJECT
public:
    explicit Validation(QObject* parent = nullptr);
    ~Validation() override;

    // Path of the validation's "validation.ini".
    void setFileName(const QString& fileName);
    QString getFileName() const;

    virtual void setValidationConfiguration(const ValidationConfiguration& configuration);
    ValidationConfiguration getValidationParamters() const;

    void setNodeIdentifier(NodeIdentifier nodeId);
    NodeIdentifier getNodeIdentifier() const;

    void setData(PDataContainer data);
    PDataContainer getData() const;

    // Time range, ms since 1970-01-01 UTC.
    void setTStart(double tStart);
    double getTStart() const;
    void setTEnd(double tEnd);
    double getTEnd() const;

    void setDspImage(QImage image);
    QImage getDspImage() const;
    void setVisuImage(QImage image);
    QImage getVisuImage() const;

    void setSensitivity(double sensitivity);
    double getSensitivity() const;
    void setUnit(QString unit);
    QString getUnit() const;

private:
    QScopedPointer<ValidationPrivate> d;
};

#endif // HALVOREN_VALIDATION_H

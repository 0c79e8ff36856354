/*
 * Carries one channel's record from the moment it is made until it is saved: file name,
 * configuration, data, time span and pictures. Setters store what they are given without check or
 * signal, so they may be called in any order. ValidationManager fills one object per channel and
 * reads it back when saving.
 */
#include "validation/Validation.h"

#include "log/LoggerFactory.h"

class ValidationPrivate
{
public:
    HalvorenLogger m_logger = Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("Validation"));
    QString m_fileName;
    ValidationConfiguration m_configuration;
    // Nothing here locks the container: whoever looks into it takes its read lock first, as
    // createSave does before counting.
    PDataContainer m_data;
    QImage m_dspImage;
    QImage m_visuImage;
    NodeIdentifier m_nodeId = UnknownNodeIdentifier;
    // createSave compares both ends with the run's by exact equality to mark the run as saved, so
    // they are kept unrounded.
    double m_tStart = 0.0;
    double m_tEnd = 0.0;
    // A validation given no sensitivity answers 1.0, not zero.
    double m_sensitivity = 1.0;
    QString m_unit;
};

Validation::Validation(QObject* parent)
    : QObject(parent)
    , d(new ValidationPrivate)
{
}

Validation::~Validation() = default;

void Validation::setFileName(const QString& fileName) { d->m_fileName = fileName; }
QString Validation::getFileName() const { return d->m_fileName; }

void Validation::setValidationConfiguration(const ValidationConfiguration& configuration)
{
    d->m_configuration = configuration;
}

ValidationConfiguration Validation::getValidationParamters() const { return d->m_configuration; }

void Validation::setNodeIdentifier(NodeIdentifier nodeId) { d->m_nodeId = nodeId; }
NodeIdentifier Validation::getNodeIdentifier() const { return d->m_nodeId; }

void Validation::setData(PDataContainer data) { d->m_data = data; }
PDataContainer Validation::getData() const { return d->m_data; }

void Validation::setTStart(double tStart) { d->m_tStart = tStart; }
double Validation::getTStart() const { return d->m_tStart; }
void Validation::setTEnd(double tEnd) { d->m_tEnd = tEnd; }
double Validation::getTEnd() const { return d->m_tEnd; }

void Validation::setDspImage(QImage image) { d->m_dspImage = image; }
QImage Validation::getDspImage() const { return d->m_dspImage; }
void Validation::setVisuImage(QImage image) { d->m_visuImage = image; }
QImage Validation::getVisuImage() const { return d->m_visuImage; }

void Validation::setSensitivity(double sensitivity) { d->m_sensitivity = sensitivity; }
double Validation::getSensitivity() const { return d->m_sensitivity; }
void Validation::setUnit(QString unit) { d->m_unit = unit; }
QString Validation::getUnit() const { return d->m_unit; }

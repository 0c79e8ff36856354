#include "InternalWidgets/VR7CalibrationWidget.h"
#include "ui_VR7CalibrationWidget.h"

#include "CalibrationConfigurationWidgets/VR7MLSCalibrationConfigurationWidget.h"
#include "CalibrationConfigurationWidgets/VR7SinusCalibrationConfigurationWidget.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/IVR7Prompter.h"
#include "Utils/VR7Prompter.h"
#include "VR7DataSource.h"
#include "utils/qt/FocusChain.h"
#include "utils/qt/RefusedFields.h"

#include <QPointer>
#include <QVBoxLayout>

#include <initializer_list>
#include <limits>

namespace {

// The device's three additional values, in order, for each calibration type.
QStringList parameterKeys(int calibrationType)
{
    switch (calibrationType) {
    case SinusCalibrationIdentifier:
        return {SinusCalibrationParameter::FREQUENCY_KEY, SinusCalibrationParameter::AMPLITUDE_KEY,
                SinusCalibrationParameter::REPEAT_KEY};
    case MLSCalibrationIdentifier:
        return {MLSCalibrationParameter::ORDER_KEY, MLSCalibrationParameter::AMPLITUDE_KEY,
                MLSCalibrationParameter::REPEAT_KEY};
    default:
        return {};
    }
}

// The choices that show a schedule; the parameter editor goes with the type.
void setScheduleChoicesEnabled(Ui::VR7CalibrationWidget* ui, bool enabled)
{
    for (QWidget* choice : std::initializer_list<QWidget*>{ui->periodicityComboBox, ui->customPeriodicitySpinBox,
                                                           ui->firstExecutionDateTimeEdit, ui->calibTypeComboBox})
        choice->setEnabled(enabled);
}

// The schedule the device holds, to tell a change of its own from the same answer again.
QStringList scheduleOf(const VR7PeriodicCalibrationParameters& parameters)
{
    QStringList schedule{QString::number(parameters.periodicity()),
                         parameters.firstExecutionDateTime().toString(Qt::ISODateWithMs),
                         QString::number(int(parameters.calibrationType()))};
    for (const QByteArray& value : parameters.additionalParameters())
        schedule << QString::fromLatin1(value);
    return schedule;
}

} // namespace

class VR7CalibrationWidgetPrivate
{
public:
    static const int CustomPeriodictyIndex = 4;

    // The bound device has sent its schedule since it was connected.
    bool hasDeviceSchedule() const
    {
        return m_dataSource && !m_dataSource->getVR7PeriodicCalibrationParameters()->isEmpty();
    }

    QPointer<VR7DataSource> m_dataSource;
    ICalibrationConfigurationWidget* m_activeCalibrationConfigurationWidget = nullptr;
    // The page as it read when it last showed the device's schedule (or handed the
    // operator's to the device): a page that reads otherwise holds what he typed.
    QStringList m_shownPage;
    // The device's schedule last received, shown or not.
    QStringList m_deviceSchedule;
    // Whether the page shows the bound device's schedule.
    bool m_showsDevice = false;
};

VR7CalibrationWidget::VR7CalibrationWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::VR7CalibrationWidget),
      d(new VR7CalibrationWidgetPrivate)
{
    ui->setupUi(this);
    auto* containerLayout = new QVBoxLayout(ui->calibrationContainerWidget);
    containerLayout->setContentsMargins(0, 0, 0, 0);

    ui->periodicityComboBox->addItem(tr("Jamais"), VR7PeriodicCalibrationParameters::NeverPeriodicity);
    ui->periodicityComboBox->addItem(tr("Unique"), VR7PeriodicCalibrationParameters::SinglePeriodicity);
    ui->periodicityComboBox->addItem(tr("Hebdomadaire"), VR7PeriodicCalibrationParameters::WeekPeriodicity);
    ui->periodicityComboBox->addItem(tr("Mensuel"), VR7PeriodicCalibrationParameters::MonthPeriodicity);
    ui->periodicityComboBox->addItem(tr("Valeur personnalisée"));
    // Minutes whose count of seconds still fits the device's signed 32-bit periodicity.
    ui->customPeriodicitySpinBox->setRange(0, std::numeric_limits<qint32>::max() / 60);

    ui->firstExecutionDateTimeEdit->setTimeSpec(Qt::UTC);
    // The earliest date stands for no date at all: a blank until the device sends one.
    ui->firstExecutionDateTimeEdit->setSpecialValueText(QStringLiteral(" "));
    const QDateTime now = QDateTime::currentDateTime();
    ui->firstExecutionDateTimeEdit->setDateTime(QDateTime(now.date(), now.time(), Qt::UTC));

    ui->calibTypeComboBox->addItem(tr("MLS"), MLSCalibrationIdentifier);
    ui->calibTypeComboBox->addItem(tr("Sinus"), SinusCalibrationIdentifier);
    ui->applyPushButton->setEnabled(false);
}

VR7CalibrationWidget::~VR7CalibrationWidget() = default;

void VR7CalibrationWidget::setDataSource(VR7DataSource* dataSource)
{
    d->m_dataSource = dataSource;
    if (!dataSource)
        return;
    connect(dataSource, &VR7DataSource::dataSourceEvent, this, &VR7CalibrationWidget::updatePanelState);
    connect(dataSource->getVR7PeriodicCalibrationParameters(), &VR7PeriodicCalibrationParameters::changed, this,
            &VR7CalibrationWidget::onPeriodicCalibrationParametersChanged);
    connect(dataSource, &VR7DataSource::availableStateChanged, this, &VR7CalibrationWidget::updatePanelState);
    onPeriodicCalibrationParametersChanged();
}

VR7DataSource* VR7CalibrationWidget::getDataSource() const
{
    return d->m_dataSource;
}

void VR7CalibrationWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshFromDevice();
}

void VR7CalibrationWidget::refreshFromDevice()
{
    // A boot monitor has no schedule to tell and speaks none of the device's sentences.
    if (d->m_dataSource && d->m_dataSource->getConnectionState() == CONNECTED
        && d->m_dataSource->getVR7InternalState()->mode() != VR7InternalState::MANUFACTORY_MODE)
        QMetaObject::invokeMethod(d->m_dataSource, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
}

void VR7CalibrationWidget::updatePanelState()
{
    if (!d->m_dataSource)
        return;
    updateApplyButton();
    if (d->m_dataSource->getConnectionState() == CONNECTED && isVisible())
        refreshFromDevice();
}

void VR7CalibrationWidget::updateApplyButton()
{
    // Nothing is applied over a schedule this device has not sent.
    ui->applyPushButton->setEnabled(d->hasDeviceSchedule() && d->m_dataSource->getConnectionState() == CONNECTED
                                    && !d->m_dataSource->isUploadingFirmware()
                                    && d->m_dataSource->getVR7InternalState()->mode()
                                           != VR7InternalState::MANUFACTORY_MODE);
}

void VR7CalibrationWidget::showNoSchedule()
{
    d->m_showsDevice = false;
    d->m_shownPage.clear();
    d->m_deviceSchedule.clear();
    ui->deviceChangedLabel->hide();
    ui->periodicityComboBox->setCurrentIndex(-1);
    ui->firstExecutionDateTimeEdit->setDateTime(ui->firstExecutionDateTimeEdit->minimumDateTime());
    ui->calibTypeComboBox->setCurrentIndex(-1);
    setScheduleChoicesEnabled(ui.data(), false);
    ui->applyPushButton->setEnabled(false);
}

void VR7CalibrationWidget::onPeriodicCalibrationParametersChanged()
{
    if (!d->m_dataSource)
        return;
    if (!d->hasDeviceSchedule()) {
        showNoSchedule();
        return;
    }
    const VR7PeriodicCalibrationParameters* parameters = d->m_dataSource->getVR7PeriodicCalibrationParameters();
    const QStringList deviceSchedule = scheduleOf(*parameters);
    // What the operator typed stays until he applies it, whatever the device answers
    // meanwhile; a change of the device's own is told beside the button.
    if (d->m_showsDevice && pageReading() != d->m_shownPage) {
        if (deviceSchedule != d->m_deviceSchedule)
            ui->deviceChangedLabel->show();
        d->m_deviceSchedule = deviceSchedule;
        updateApplyButton();
        return;
    }
    d->m_deviceSchedule = deviceSchedule;
    d->m_showsDevice = true;
    setScheduleChoicesEnabled(ui.data(), true);
    const int periodicity = parameters->periodicity();
    const QDateTime firstExecution = parameters->firstExecutionDateTime();

    if (periodicity == VR7PeriodicCalibrationParameters::SinglePeriodicity && firstExecution.isValid()
        && firstExecution.toMSecsSinceEpoch() == 0) {
        ui->periodicityComboBox->setCurrentIndex(0);
    } else {
        const int index = ui->periodicityComboBox->findData(periodicity);
        ui->periodicityComboBox->setCurrentIndex(index >= 0 ? index : VR7CalibrationWidgetPrivate::CustomPeriodictyIndex);
    }
    if (periodicity > 0)
        ui->customPeriodicitySpinBox->setValue(periodicity / 60);
    ui->firstExecutionDateTimeEdit->setDateTime(firstExecution);

    const int typeIndex = ui->calibTypeComboBox->findData(int(parameters->calibrationType()));
    if (typeIndex >= 0)
        ui->calibTypeComboBox->setCurrentIndex(typeIndex);

    // Values the device has not sent (yet) keep the editor's defaults.
    CalibrationConfiguration configuration;
    const QStringList keys = parameterKeys(parameters->calibrationType());
    const QList<QByteArray> values = parameters->additionalParameters();
    for (int index = 0; index < keys.size() && index < values.size(); ++index)
        configuration.insert(keys.at(index), values.at(index).toInt());
    if (d->m_activeCalibrationConfigurationWidget)
        d->m_activeCalibrationConfigurationWidget->setConfiguration(configuration);
    d->m_shownPage = pageReading();
    ui->deviceChangedLabel->hide();
    updateApplyButton();
}

QStringList VR7CalibrationWidget::pageReading() const
{
    QStringList reading{ui->periodicityComboBox->currentText()};
    // The custom minutes count only where they are sent.
    if (ui->periodicityComboBox->currentIndex() == VR7CalibrationWidgetPrivate::CustomPeriodictyIndex)
        reading << ui->customPeriodicitySpinBox->text();
    reading << ui->firstExecutionDateTimeEdit->text() << ui->calibTypeComboBox->currentText();
    if (d->m_activeCalibrationConfigurationWidget) {
        const CalibrationConfiguration configuration = d->m_activeCalibrationConfigurationWidget->getConfiguration();
        for (auto value = configuration.constBegin(); value != configuration.constEnd(); ++value)
            reading << value.key() + QLatin1Char('=') + value.value().toString();
    }
    // A cell that keeps a refused text reads otherwise than its value.
    reading << RefusedFields::firstIn(this);
    return reading;
}

void VR7CalibrationWidget::on_periodicityComboBox_currentIndexChanged(int index)
{
    ui->customPeriodicitySpinBox->setVisible(index == VR7CalibrationWidgetPrivate::CustomPeriodictyIndex);
}

void VR7CalibrationWidget::on_calibTypeComboBox_currentIndexChanged(int index)
{
    if (d->m_activeCalibrationConfigurationWidget) {
        ui->calibrationContainerWidget->layout()->removeWidget(d->m_activeCalibrationConfigurationWidget);
        d->m_activeCalibrationConfigurationWidget->hide();
        d->m_activeCalibrationConfigurationWidget->deleteLater();
        d->m_activeCalibrationConfigurationWidget = nullptr;
    }
    switch (ui->calibTypeComboBox->itemData(index).toInt()) {
    case SinusCalibrationIdentifier:
        d->m_activeCalibrationConfigurationWidget = new VR7SinusCalibrationConfigurationWidget;
        break;
    case MLSCalibrationIdentifier:
        d->m_activeCalibrationConfigurationWidget = new VR7MLSCalibrationConfigurationWidget;
        break;
    default:
        return;
    }
    ui->calibrationContainerWidget->layout()->addWidget(d->m_activeCalibrationConfigurationWidget);
    // Made now, its fields would join the end of the window's Tab order: they follow the
    // choice of type they belong to.
    FocusChain::placeAfter(ui->calibTypeComboBox, d->m_activeCalibrationConfigurationWidget);
}

void VR7CalibrationWidget::on_applyPushButton_clicked()
{
    if (!d->m_dataSource || d->m_dataSource->getConnectionState() != CONNECTED)
        return;
    if (RefusedFields::stopCommand(this, [this](const QString& refused) {
            VR7Prompter::instance().inform(this, QMessageBox::Warning, tr("Étalonnage programmé non appliqué"), refused,
                                           nullptr);
        }))
        return;
    QSharedPointer<VR7PeriodicCalibrationParameters> parameters(new VR7PeriodicCalibrationParameters);
    if (ui->periodicityComboBox->currentIndex() == VR7CalibrationWidgetPrivate::CustomPeriodictyIndex)
        parameters->setPeriodicity(ui->customPeriodicitySpinBox->value() * 60);
    else
        parameters->setPeriodicity(ui->periodicityComboBox->currentData().toInt());
    parameters->setFirstExecutionDateTime(ui->firstExecutionDateTimeEdit->dateTime().toUTC());
    const int type = ui->calibTypeComboBox->currentData().toInt();
    parameters->setCalibrationType(static_cast<CalibrationOperationIdentifier>(type));

    const CalibrationConfiguration configuration = d->m_activeCalibrationConfigurationWidget
                                                       ? d->m_activeCalibrationConfigurationWidget->getConfiguration()
                                                       : CalibrationConfiguration();
    QList<QByteArray> values;
    const QStringList keys = parameterKeys(type);
    for (const QString& key : keys)
        values << QByteArray::number(qRound64(configuration.value(key).toDouble()));
    parameters->setAdditionalsParameters(values);
    // Handed to the device: what it sends back next is shown.
    d->m_shownPage = pageReading();

    QMetaObject::invokeMethod(d->m_dataSource, "applyPeriodicCalibrationParameters", Qt::QueuedConnection,
                              Q_ARG(QSharedPointer<VR7PeriodicCalibrationParameters>, parameters));
}

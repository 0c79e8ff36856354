/*
 * Shows the device's configuration in editors, sends the operator's version back, and saves or
 * loads it as an INI file. News from the device goes through updateIHM(), which redraws the
 * editors unless they read otherwise than m_shownPage, the page as last shown: that comparison
 * tells the operator's values from the device's. Apply and LED requests are queued to the data
 * source, whose signals later report a failure or the end. File work runs off the window's thread
 * on copies, and its end callbacks first check that the page still exists.
 */
#include "InternalWidgets/VR7InternalConfigurationWidget.h"
#include "ui_VR7InternalConfigurationWidget.h"

#include "InternalWidgets/VR7InternalConfigurationFile.h"
#include "InternalWidgets/VR7InternalConfigurationRules.h"
#include "InternalWidgets/VR7PageFailureBox.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "Utils/IVR7Prompter.h"
#include "Utils/VR7Prompter.h"
#include "VR7DataSource.h"
#include "io/ReplaceQuestion.h"
#include "log/LoggerFactory.h"
#include "utils/qt/FocusChain.h"
#include "utils/qt/OffWindowWork.h"
#include "utils/qt/PreparedAtQuit.h"
#include "utils/qt/TypedNumberSpinBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStackedWidget>

#include <initializer_list>
#include <limits>
#include <memory>

using namespace Halvoren::Core::Log;

namespace {

enum ChannelColumn
{
    PressureColumn = 0,
    AtmosphericPressureColumn = 1,
    TemperatureColumn = 2
};

enum ChannelRow
{
    TypeRow = 0,
    ChannelNameRow = 1,
    FrequencyRow = 2,
    GainRow = 3,
    SeparatorRow = 4,
    UnitRow = 5,
    SensitivityRow = 6,
    NominalGainRow = 7
};

// Positions in the type combo box, in the order initializeEditors() adds the items; the
// sensitivity editors are stacked in the same order.
const int PressureInputIndex = 0;
const int PressureDerivativeInputIndex = 1;
// The same limit as VR7InternalConfigurationRules::maximumLength() gives for the channel keys: a
// longer name typed here could be saved and then be refused on loading.
const int ChannelNameLength = 3;
const int SeparatorHeight = 10;
const QColor SeparatorColor(235, 235, 235);

// A text that is not in the list leaves the current choice alone: "25" over a shown "50" keeps
// "50". The lists are therefore filled before any configuration is shown.
void setComboText(QComboBox* comboBox, const QString& text)
{
    const int index = comboBox->findText(text);
    if (index >= 0)
        comboBox->setCurrentIndex(index);
}

} // namespace

// The page's state and the editors that are created in code rather than in the form. The three
// page readings are compared by value; an empty m_handedPage means that no apply awaits its
// outcome.
class VR7InternalConfigurationWidgetPrivate
{
public:
    void initializeEditors(Ui::VR7InternalConfigurationWidget* ui);
    QDoubleSpinBox* newSensitivitySpinBox(const QString& suffix, int decimals) const;
    void reportFailure(QWidget* parent, const QString& text) const;
    void reportDeviceFailure(QWidget* parent, const QString& text) const;
    // The bound device is connected and has sent its configuration.
    bool hasDeviceConfiguration() const;
    // The LED goes to the device at once, never as a prepared change: the state sent (or
    // the one the device kept) is what the page reads when it holds nothing of the operator's.
    void takeLEDStateAsShown(bool enabled);

    QRegularExpressionValidator* m_rxValidator = nullptr;
    // Becomes null by itself when the data source is destroyed, hence the tests at the start of
    // the slots that use it.
    QPointer<VR7DataSource> m_dataSource;
    // Set while ihmToConfig() reads the editors: updateIHM() then does nothing, so a change signal
    // raised on the way cannot rewrite editors that are still being read.
    bool isApplyingConf = false;
    // Set from the press on the LED button until changeLEDStateFinished: meanwhile updateIHM()
    // takes note of the device's configuration without redrawing a page that already shows it.
    bool isChangingLEDState = false;
    // The last request reached a connected source: the operator's close ended it, if any.
    bool m_requestSentConnected = false;
    // The LED state asked for, to tell whether the device took it.
    bool m_requestedLEDState = false;
    QComboBox* m_typeBDFComboBox = nullptr;
    QLineEdit* m_channelBDFLineEdit = nullptr;
    QLineEdit* m_channelLDOLineEdit = nullptr;
    QLineEdit* m_channelLKOLineEdit = nullptr;
    QComboBox* m_frequencyComboxBox = nullptr;
    QComboBox* m_gainComboBox = nullptr;
    QLabel* m_bdfUnitLabel = nullptr;
    QStackedWidget* m_sensitivityPressureStackedWidget = nullptr;
    QDoubleSpinBox* m_pressureSensitivitySpinBox = nullptr;
    QDoubleSpinBox* m_derivedPessureSensitivitySpinBox = nullptr;
    QDoubleSpinBox* m_atmPressureSensitivitySpinBox = nullptr;
    QDoubleSpinBox* m_temperaturePressureSensitivitySpinBox = nullptr;
    QDoubleSpinBox* m_nominalGainBDFSpinBox = nullptr;
    // The page's own copy of what the device last sent, shown again by the restore button; null
    // while no device is shown.
    QSharedPointer<VR7InternalConfiguration> m_savedConfiguration;
    // The page as it read when it last showed the device's configuration (or handed the
    // operator's to the device): a page that reads otherwise holds what he typed or loaded.
    Configuration m_shownPage;
    // While an apply is under way: the page as handed to the device, and as it read before.
    // A refusal, or no answer, gives back what it read before: the values stay the operator's,
    // prepared and not applied.
    Configuration m_handedPage;
    Configuration m_pageBeforeApply;
    // Whether the editors show the bound device's configuration; once bound, they show
    // nothing else than what this device sent.
    bool m_showsDevice = false;
    // The INI file's saves and loads, off the window's thread (a folder on a slow network
    // disk), one after another; the program's quit waits for a save.
    OffWindowWork* m_fileWork = nullptr;
    // A load under way: the editors wait for what it reads, so that nothing typed meanwhile
    // is overwritten by it.
    bool m_loading = false;
};

// A link that is up but has not delivered a configuration yet counts as no device, so the page
// does not show empty values as if they were the device's.
bool VR7InternalConfigurationWidgetPrivate::hasDeviceConfiguration() const
{
    return m_dataSource && m_dataSource->getConnectionState() == CONNECTED
           && !m_dataSource->getInternalConfiguration()->isEmpty();
}

// Changes the LED entry of m_shownPage and nothing else. Without this, a press on the LED button
// would make pageReading() differ from m_shownPage and the page would pass for edited; edits in
// the other fields still count as such.
void VR7InternalConfigurationWidgetPrivate::takeLEDStateAsShown(bool enabled)
{
    if (!m_showsDevice)
        return;
    // Going through a configuration object writes the LED entry in the same text form as
    // pageReading() gets, so that the two compare equal.
    VR7InternalConfiguration shown;
    shown.setConfiguration(m_shownPage);
    shown.setLEDEnable(enabled);
    m_shownPage = shown.getConfiguration();
}

// Makes a display-only editor without a parent: the table or the stack it is put into takes
// ownership.
QDoubleSpinBox* VR7InternalConfigurationWidgetPrivate::newSensitivitySpinBox(const QString& suffix, int decimals) const
{
    auto* spinBox = new DecimalSpinBox;
    spinBox->setEnabled(false);
    spinBox->setReadOnly(true);
    spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spinBox->setAlignment(Qt::AlignCenter);
    spinBox->setDecimals(decimals);
    // A QDoubleSpinBox goes from 0 to 99.99 by default: a sensitivity of 150 would be cut to
    // 99.99, and the next apply would hand that value to the device.
    spinBox->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    spinBox->setSuffix(suffix);
    return spinBox;
}

// Fills the table with its editors and fixed texts; the table owns what is set into its cells, and
// the members are plain pointers to it. Needs the form set up, and must run before anything reads
// or fills the editors.
void VR7InternalConfigurationWidgetPrivate::initializeEditors(Ui::VR7InternalConfigurationWidget* ui)
{
    QTableWidget* table = ui->tableWidget;
    const auto fixedText = [table](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        // Without Qt::ItemIsEditable, a double click does not open an editor on a text that
        // ihmToConfig() would not read.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    };
    const auto channelNameEditor = [] {
        auto* lineEdit = new QLineEdit;
        lineEdit->setMaxLength(ChannelNameLength);
        lineEdit->setAlignment(Qt::AlignCenter);
        return lineEdit;
    };

    m_typeBDFComboBox = new QComboBox;
    m_typeBDFComboBox->addItem(VR7InternalConfigurationWidget::tr("Pression"));
    m_typeBDFComboBox->addItem(VR7InternalConfigurationWidget::tr("Dérivée de pression"));
    table->setCellWidget(TypeRow, PressureColumn, m_typeBDFComboBox);
    fixedText(TypeRow, AtmosphericPressureColumn, VR7InternalConfigurationWidget::tr("Pression atmosphérique"));
    fixedText(TypeRow, TemperatureColumn, VR7InternalConfigurationWidget::tr("Température"));

    m_channelBDFLineEdit = channelNameEditor();
    m_channelLDOLineEdit = channelNameEditor();
    m_channelLKOLineEdit = channelNameEditor();
    table->setCellWidget(ChannelNameRow, PressureColumn, m_channelBDFLineEdit);
    table->setCellWidget(ChannelNameRow, AtmosphericPressureColumn, m_channelLDOLineEdit);
    table->setCellWidget(ChannelNameRow, TemperatureColumn, m_channelLKOLineEdit);

    m_frequencyComboxBox = new QComboBox;
    m_frequencyComboxBox->addItems(VR7InternalConfigurationRules::SampleRates);
    table->setCellWidget(FrequencyRow, PressureColumn, m_frequencyComboxBox);
    fixedText(FrequencyRow, AtmosphericPressureColumn, QStringLiteral("1 Hz"));
    fixedText(FrequencyRow, TemperatureColumn, QStringLiteral("1 Hz"));

    m_gainComboBox = new QComboBox;
    m_gainComboBox->addItems(VR7InternalConfigurationRules::ADCGains);
    table->setCellWidget(GainRow, PressureColumn, m_gainComboBox);
    fixedText(GainRow, AtmosphericPressureColumn, QStringLiteral("1"));
    fixedText(GainRow, TemperatureColumn, QStringLiteral("1"));

    table->setRowHeight(SeparatorRow, SeparatorHeight);
    for (int column = 0; column < table->columnCount(); ++column) {
        auto* separator = new QTableWidgetItem;
        // No flags at all: the band can be neither selected nor edited.
        separator->setFlags(Qt::NoItemFlags);
        separator->setBackground(SeparatorColor);
        table->setItem(SeparatorRow, column, separator);
    }

    m_bdfUnitLabel = new QLabel(QStringLiteral("Pa"));
    m_bdfUnitLabel->setAlignment(Qt::AlignCenter);
    table->setCellWidget(UnitRow, PressureColumn, m_bdfUnitLabel);
    fixedText(UnitRow, AtmosphericPressureColumn, QStringLiteral("hPa"));
    fixedText(UnitRow, TemperatureColumn, QStringLiteral("°C"));

    m_sensitivityPressureStackedWidget = new QStackedWidget;
    m_pressureSensitivitySpinBox = newSensitivitySpinBox(QStringLiteral(" mV/Pa"), 2);
    m_derivedPessureSensitivitySpinBox = newSensitivitySpinBox(QStringLiteral(" mV/Pa/s"), 2);
    // The order matters: the first widget gets index 0 and the second index 1, the numbers
    // onTypeBDFChanged() switches between.
    m_sensitivityPressureStackedWidget->addWidget(m_pressureSensitivitySpinBox);
    m_sensitivityPressureStackedWidget->addWidget(m_derivedPessureSensitivitySpinBox);
    table->setCellWidget(SensitivityRow, PressureColumn, m_sensitivityPressureStackedWidget);
    m_atmPressureSensitivitySpinBox = newSensitivitySpinBox(QStringLiteral(" hPa/lsb"), 2);
    m_atmPressureSensitivitySpinBox->setSingleStep(0.01);
    table->setCellWidget(SensitivityRow, AtmosphericPressureColumn, m_atmPressureSensitivitySpinBox);
    m_temperaturePressureSensitivitySpinBox = newSensitivitySpinBox(QStringLiteral(" C°/lsb"), 2);
    m_temperaturePressureSensitivitySpinBox->setSingleStep(0.01);
    table->setCellWidget(SensitivityRow, TemperatureColumn, m_temperaturePressureSensitivitySpinBox);

    m_nominalGainBDFSpinBox = newSensitivitySpinBox(QStringLiteral(" µV/lsb"), 3);
    table->setCellWidget(NominalGainRow, PressureColumn, m_nominalGainBDFSpinBox);

    // Room for the longest texts of the cells; the sensitivity editors' unbounded ranges
    // would make columns to their contents far too wide.
    const QFontMetrics metrics(table->font());
    const int comboArrowWidth = 30;
    const int padding = 16;
    // With texts 150 and 140 pixels wide, for example, max(150, 140 + 30) + 16 gives 186. The
    // combo box needs the extra 30 for its arrow, the fixed text does not.
    const int columnWidth =
        qMax(metrics.horizontalAdvance(table->item(TypeRow, AtmosphericPressureColumn)->text()),
             metrics.horizontalAdvance(m_typeBDFComboBox->itemText(PressureDerivativeInputIndex)) + comboArrowWidth)
        + padding;
    // The computed width can widen the columns but not make them narrower than the header's own
    // default.
    table->horizontalHeader()->setDefaultSectionSize(qMax(table->horizontalHeader()->defaultSectionSize(), columnWidth));
    // Stays read-only until configToIhm() meets a configuration whose serial number is still the
    // default one.
    ui->serialNumberLineEdit->setReadOnly(true);
    FocusChain::walkThroughOnce(table);
}

// For requests made to the device: passes on the source and whether it was connected when the
// request was queued. File failures go through reportFailure(), which involves no link.
void VR7InternalConfigurationWidgetPrivate::reportDeviceFailure(QWidget* parent, const QString& text) const
{
    showPageFailureBox(parent, m_dataSource, m_requestSentConnected,
                       VR7InternalConfigurationWidget::tr("Configuration du VR7"), text);
}

void VR7InternalConfigurationWidgetPrivate::reportFailure(QWidget* parent, const QString& text) const
{
    VR7Prompter::instance().inform(parent, QMessageBox::Warning, VR7InternalConfigurationWidget::tr("Configuration du VR7"),
                                   text, nullptr);
}

VR7InternalConfigurationWidget::VR7InternalConfigurationWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::VR7InternalConfigurationWidget),
      d(new VR7InternalConfigurationWidgetPrivate)
{
    // Also connects the on_<object>_<signal> slots by name, such as on_applyPushButton_clicked():
    // no connect() call for them appears here, and renaming a button or its slot breaks the link
    // without a compile error.
    ui->setupUi(this);
    ui->rs232ComboBox->addItems(VR7InternalConfigurationRules::RS232BaudRates);
    // Between setupUi(), which creates the table, and the validators below, which need the channel
    // editors made here.
    d->initializeEditors(ui.data());

    // A validator restrains typing, not setText(): values from a file get their check in
    // VR7InternalConfigurationFile::load() instead.
    d->m_rxValidator = new QRegularExpressionValidator(
        QRegularExpression(VR7InternalConfigurationRules::IdentifierPattern), this);
    for (QLineEdit* lineEdit : {ui->networkMidLineEdit, ui->stationMidLineEdit, ui->locMidLineEdit,
                                d->m_channelBDFLineEdit, d->m_channelLDOLineEdit, d->m_channelLKOLineEdit})
        lineEdit->setValidator(d->m_rxValidator);
    // The serial number travels in a device sentence: its delimiters cannot be typed.
    ui->serialNumberLineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(VR7InternalConfigurationRules::SerialNumberPattern), this));

    // Connected once the items are in, when the unit label "Pa" and the first stacked editor
    // already suit the first item.
    connect(d->m_typeBDFComboBox, &QComboBox::currentTextChanged, this,
            &VR7InternalConfigurationWidget::onTypeBDFChanged);
    d->m_fileWork = new OffWindowWork(this);
    new PreparedAtQuit([this] { return preparedText(); }, this);
    ui->applyPushButton->setEnabled(false);
    ui->restorePushButton->setEnabled(false);
}

// Giving the work another parent takes it out of the page's children, which would be deleted with
// the page. Its end callback then finds the page gone and has the work deleted.
VR7InternalConfigurationWidget::~VR7InternalConfigurationWidget()
{
    // A save or load under way ends on its own: the page's end (another device, the program's
    // quit, which waits for a save) does not wait for the disk, and a save's end is then told
    // in the log.
    if (d->m_fileWork->isUnderWay())
        d->m_fileWork->setParent(QCoreApplication::instance());
}

// With a null source only the pointer changes, and the page can still edit, load and save a
// configuration of its own. Otherwise the source's signals are connected before its present state
// is read, so that no change falls between the two.
void VR7InternalConfigurationWidget::setDataSource(VR7DataSource* dataSource)
{
    d->m_dataSource = dataSource;
    if (!dataSource)
        return;
    connect(dataSource, &VR7DataSource::dataSourceEvent, this, &VR7InternalConfigurationWidget::updatePanelState);
    connect(dataSource, &VR7DataSource::availableStateChanged, this, &VR7InternalConfigurationWidget::updatePanelState);
    connect(dataSource, &VR7DataSource::configureSequenceFailed, this,
            &VR7InternalConfigurationWidget::onConfigureSequenceFailed);
    // clicked comes from a press, not from setChecked(): showing the device's LED state sends no
    // request back to it. The toggled signal, which setChecked() does raise, serves the button's
    // text alone.
    connect(ui->ledPushButton, &QPushButton::clicked, this, &VR7InternalConfigurationWidget::onLEDPushButtonClicked);
    connect(dataSource, &VR7DataSource::changeLEDStateFinished, this,
            &VR7InternalConfigurationWidget::onChangeLEDStateFinished);
    const QSharedPointer<VR7InternalConfiguration> configuration = dataSource->getInternalConfiguration();
    connect(configuration.data(), &VR7InternalConfiguration::configChanged, this,
            &VR7InternalConfigurationWidget::updateIHM);
    // The source may have connected and received its configuration before these connections were
    // made, and would not signal it again: its present state is read here.
    updateIHM();
    updatePanelState();
}

VR7DataSource* VR7InternalConfigurationWidget::getDataSource() const
{
    return d->m_dataSource;
}

// Fills the editors and leaves m_shownPage alone. The caller decides what the values are:
// showConfiguration() records them as the device's, whereas onLoadEnded() does not, so loaded
// values count as the operator's.
void VR7InternalConfigurationWidget::configToIhm(QSharedPointer<VR7InternalConfiguration> configuration)
{
    ui->stationMidLineEdit->setText(configuration->getStation());
    ui->networkMidLineEdit->setText(configuration->getNetwork());
    ui->locMidLineEdit->setText(configuration->getLocation());
    // Any entry other than 0 selects pressure: "1" gives index 0 and "0" gives index 1.
    // ihmToConfig() does the reverse.
    d->m_typeBDFComboBox->setCurrentIndex(configuration->getADCEntry().toInt() != 0 ? PressureInputIndex
                                                                                     : PressureDerivativeInputIndex);
    d->m_channelBDFLineEdit->setText(configuration->getBDFChannel());
    d->m_channelLDOLineEdit->setText(configuration->getLDOChannel());
    d->m_channelLKOLineEdit->setText(configuration->getLKOChannel());
    setComboText(d->m_frequencyComboxBox, configuration->getSampleRate());
    setComboText(d->m_gainComboBox, configuration->getADCGain());
    d->m_pressureSensitivitySpinBox->setValue(configuration->getPressure());
    d->m_derivedPessureSensitivitySpinBox->setValue(configuration->getDerivPressure());
    d->m_atmPressureSensitivitySpinBox->setValue(configuration->getAtmospPressure());
    d->m_temperaturePressureSensitivitySpinBox->setValue(configuration->getTemperature());
    d->m_nominalGainBDFSpinBox->setValue(configuration->getNumerisorGainNominal());
    ui->ledPushButton->setChecked(configuration->isLEDEnable());
    // An unchanged check state says nothing: the text shows the state read, also over an empty page.
    on_ledPushButton_toggled(ui->ledPushButton->isChecked());
    setComboText(ui->rs232ComboBox, configuration->getRS232BaudRate());
    ui->serialNumberLineEdit->setText(configuration->getSerialNumber());
    // A serial number can be typed only in place of the default one; on_applyPushButton_clicked()
    // has the same condition for writing it.
    ui->serialNumberLineEdit->setReadOnly(!configuration->isDefaultSerialNumber());
}

// The reverse of configToIhm(): an editor added to one belongs in the other as well, otherwise its
// edits are neither noticed by pageReading() nor applied nor saved.
void VR7InternalConfigurationWidget::ihmToConfig(QSharedPointer<VR7InternalConfiguration> configuration)
{
    d->isApplyingConf = true;
    configuration->beginUpdate();
    configuration->setNetwork(ui->networkMidLineEdit->text());
    configuration->setStation(ui->stationMidLineEdit->text());
    configuration->setLocation(ui->locMidLineEdit->text());
    configuration->setADCEntry(d->m_typeBDFComboBox->currentIndex() == PressureInputIndex ? 1 : 0);
    configuration->setBDFChannel(d->m_channelBDFLineEdit->text());
    configuration->setLDOChannel(d->m_channelLDOLineEdit->text());
    configuration->setLKOChannel(d->m_channelLKOLineEdit->text());
    configuration->setSampleRate(d->m_frequencyComboxBox->currentText());
    configuration->setADCGain(d->m_gainComboBox->currentText());
    configuration->setPressure(d->m_pressureSensitivitySpinBox->value());
    configuration->setDerivPressure(d->m_derivedPessureSensitivitySpinBox->value());
    configuration->setAtmospPressure(d->m_atmPressureSensitivitySpinBox->value());
    configuration->setTemperature(d->m_temperaturePressureSensitivitySpinBox->value());
    configuration->setNumerisorGainNominal(d->m_nominalGainBDFSpinBox->value());
    configuration->setRS232BaudRate(ui->rs232ComboBox->currentText());
    configuration->setLEDEnable(ui->ledPushButton->isChecked());
    configuration->setSerialNumber(ui->serialNumberLineEdit->text());
    configuration->endUpdate();
    d->isApplyingConf = false;
}

// Brings the page in line with the source, in one of three ways: no device empties it, a page
// holding the operator's values is kept with a notice at most, and any other page is redrawn.
void VR7InternalConfigurationWidget::updateIHM()
{
    if (!d->m_dataSource || d->isApplyingConf)
        return;
    if (!d->hasDeviceConfiguration()) {
        showNoDevice();
        return;
    }
    const QSharedPointer<VR7InternalConfiguration> configuration = d->m_dataSource->getInternalConfiguration();
    // Taken before m_showsDevice is set below. The first configuration of a device is shown
    // whatever the editors read, since an emptied page has nothing of the operator's to keep.
    const bool firstShown = !d->m_showsDevice;
    // What the operator typed or loaded stays until he applies or discards it ("Lire" then
    // shows the device's own values); a change of the device's meanwhile is told beside it.
    if (!firstShown && pageReading() != d->m_shownPage) {
        // Compared with the last copy taken, so a device that sends the same values again does not
        // raise the notice.
        if (d->m_savedConfiguration && d->m_savedConfiguration->getConfiguration() != configuration->getConfiguration())
            ui->deviceChangedLabel->show();
        // A copy and not the source's own object, which can change later: the comparison above
        // needs the former values.
        d->m_savedConfiguration.reset(new VR7InternalConfiguration);
        d->m_savedConfiguration->setConfiguration(configuration->getConfiguration());
        updateEditingActions();
        return;
    }
    d->m_savedConfiguration.reset(new VR7InternalConfiguration);
    d->m_savedConfiguration->setConfiguration(configuration->getConfiguration());
    d->m_showsDevice = true;
    // Redrawing during an LED change could put the button back to the state the device had before
    // it answered. onChangeLEDStateFinished() clears the flag and calls this method again.
    if (firstShown || !d->isChangingLEDState)
        showConfiguration(configuration);
    updateEditingActions();
}

// Reads the editors through a fresh configuration, so two readings are equal when the editors read
// alike, however the device or a file wrote the values. It touches widgets and so belongs to the
// window's thread.
Configuration VR7InternalConfigurationWidget::pageReading()
{
    QSharedPointer<VR7InternalConfiguration> page(new VR7InternalConfiguration);
    ihmToConfig(page);
    return page->getConfiguration();
}

// An empty text means that nothing is left to apply. A configuration just handed to the device is
// not reported, as m_shownPage then equals it; after a failure it is reported again.
QString VR7InternalConfigurationWidget::preparedText()
{
    if (!d->m_showsDevice || pageReading() == d->m_shownPage)
        return QString();
    return tr("Configuration du VR7 %1 saisie ou chargée sur sa page Configuration, non appliquée")
        .arg(d->m_savedConfiguration ? d->m_savedConfiguration->getSerialNumber() : QString());
}

void VR7InternalConfigurationWidget::showConfiguration(QSharedPointer<VR7InternalConfiguration> configuration)
{
    configToIhm(configuration);
    // Read back from the editors instead of copied from the configuration: an editor with two
    // decimals turns 1.234 into 1.23, and with a plain copy an untouched page would pass for
    // edited.
    d->m_shownPage = pageReading();
    ui->deviceChangedLabel->hide();
}

void VR7InternalConfigurationWidget::showNoDevice()
{
    d->m_showsDevice = false;
    d->m_savedConfiguration.reset();
    d->m_shownPage.clear();
    // With no handed page left, a failure told after the device went does not bring back the
    // reading of a page that is no longer shown.
    d->m_handedPage.clear();
    d->m_pageBeforeApply.clear();
    ui->deviceChangedLabel->hide();
    for (QLineEdit* lineEdit : {ui->networkMidLineEdit, ui->stationMidLineEdit, ui->locMidLineEdit,
                                ui->serialNumberLineEdit, d->m_channelBDFLineEdit, d->m_channelLDOLineEdit,
                                d->m_channelLKOLineEdit})
        lineEdit->clear();
    ui->serialNumberLineEdit->setReadOnly(true);
    for (QComboBox* comboBox : {d->m_typeBDFComboBox, d->m_frequencyComboxBox, d->m_gainComboBox, ui->rs232ComboBox})
        comboBox->setCurrentIndex(-1);
    // After the combo boxes: dropping the type's selection calls onTypeBDFChanged() with an empty
    // text, which writes "Pa/s" into this label.
    d->m_bdfUnitLabel->clear();
    for (QDoubleSpinBox* spinBox : {d->m_pressureSensitivitySpinBox, d->m_derivedPessureSensitivitySpinBox,
                                    d->m_atmPressureSensitivitySpinBox, d->m_temperaturePressureSensitivitySpinBox,
                                    d->m_nominalGainBDFSpinBox})
        spinBox->clear();
    ui->ledPushButton->setChecked(false);
    // After setChecked(), whose toggled signal may write the text for "off"; the dash says that no
    // state is known.
    ui->ledPushButton->setText(QStringLiteral("-"));
    ui->restorePushButton->setEnabled(false);
    ui->applyPushButton->setEnabled(false);
    updateEditingActions();
}

// A load under way locks the editors as well as the load and save buttons; a save locks just these
// two buttons, since it works on values already copied.
void VR7InternalConfigurationWidget::updateEditingActions()
{
    // A page bound to no source edits a configuration of its own.
    const bool editing = d->m_showsDevice || !d->m_dataSource;
    for (QWidget* action : std::initializer_list<QWidget*>{ui->ledPushButton, ui->groupBoxChannels, ui->groupBoxId,
                                                           ui->groupBox, ui->groupBox_2})
        action->setEnabled(editing && !d->m_loading);
    for (QWidget* action : {ui->loadConfigPushButton, ui->saveConfigPushButton})
        action->setEnabled(editing && !d->m_fileWork->isUnderWay());
}

void VR7InternalConfigurationWidget::showFileWork(const QString& text)
{
    ui->fileWorkLabel->setText(text);
    ui->fileWorkLabel->setVisible(!text.isEmpty());
}

// Drops what the operator typed or loaded in favour of the device's last values, and with it the
// notice that the device changed.
void VR7InternalConfigurationWidget::on_restorePushButton_clicked()
{
    if (d->m_savedConfiguration)
        showConfiguration(d->m_savedConfiguration);
}

void VR7InternalConfigurationWidget::on_applyPushButton_clicked()
{
    if (!d->m_dataSource)
        return;
    // Off at once, so a second press cannot queue the same request; updatePanelState() enables
    // them again when the source allows it.
    ui->restorePushButton->setEnabled(false);
    ui->applyPushButton->setEnabled(false);
    QSharedPointer<VR7InternalConfiguration> configuration(new VR7InternalConfiguration);
    ihmToConfig(configuration);
    // Handed to the device: what it sends back next is shown.
    d->m_pageBeforeApply = d->m_shownPage;
    // If the page was shown as A and the operator made it B, A is kept as the page before, and B
    // becomes both handed and shown. The device's next configuration then replaces B freely,
    // unless he types again; a failure puts A back, and B counts as prepared once more.
    d->m_handedPage = configuration->getConfiguration();
    d->m_shownPage = d->m_handedPage;
    // Asked for only when the device still has the default number and the page gives another: a
    // device that already has its own number does not get a new one from here.
    const bool writeSerialNumber = d->m_dataSource->getInternalConfiguration()->isDefaultSerialNumber()
                                   && !configuration->isDefaultSerialNumber();
    d->m_requestSentConnected = d->m_dataSource->getConnectionState() == CONNECTED;
    // Queued, so the slot runs in the source's thread. It is looked up by name at run time and its
    // argument types must be known to Qt's meta-type system: a mismatch shows as a run-time
    // warning, not a compile error. The shared pointer keeps the configuration alive until then.
    QMetaObject::invokeMethod(d->m_dataSource, "applyNewConfiguration", Qt::QueuedConnection,
                              Q_ARG(QSharedPointer<VR7InternalConfiguration>, configuration),
                              Q_ARG(bool, writeSerialNumber));
}

void VR7InternalConfigurationWidget::onConfigureSequenceFailed(bool unanswered)
{
    // Not stored by the device, or not known to be (what it echoed on the way is not kept
    // over a reboot): the page holds the operator's values again, prepared and not applied.
    if (d->m_showsDevice && !d->m_handedPage.isEmpty())
        d->m_shownPage = d->m_pageBeforeApply;
    // Cleared once used, so another failure without a new apply leaves m_shownPage as it is.
    d->m_handedPage.clear();
    d->m_pageBeforeApply.clear();
    // Offered again only where the device still is: a failure told after a disconnection
    // must not leave them enabled without it.
    updatePanelState();
    // A device that kept silent may have taken it: the box does not say otherwise.
    d->reportDeviceFailure(this, unanswered ? tr("Le VR7 n'a pas répondu dans le délai d'attente : il a peut-être pris "
                                                 "la configuration, mais ne l'a pas mise en service (il n'a pas "
                                                 "redémarré). Appliquez-la de nouveau pour l'enregistrer et la mettre "
                                                 "en service.")
                                              : tr("La configuration n'a pas été appliquée au VR7."));
}

void VR7InternalConfigurationWidget::on_ledPushButton_toggled(bool checked)
{
    ui->ledPushButton->setText(checked ? tr("Activée") : tr("Désactivée"));
}

void VR7InternalConfigurationWidget::onLEDPushButtonClicked()
{
    if (!d->m_dataSource)
        return;
    d->isChangingLEDState = true;
    // clicked comes after the button has changed, so isChecked() is already the state wanted. It
    // is kept to be compared with the device's own when the request ends.
    d->m_requestedLEDState = ui->ledPushButton->isChecked();
    d->takeLEDStateAsShown(d->m_requestedLEDState);
    d->m_requestSentConnected = d->m_dataSource->getConnectionState() == CONNECTED;
    QMetaObject::invokeMethod(d->m_dataSource, "changeLEDState", Qt::QueuedConnection,
                              Q_ARG(bool, d->m_requestedLEDState));
}

void VR7InternalConfigurationWidget::onChangeLEDStateFinished(bool answered)
{
    // Cleared before updateIHM() is called below, which would otherwise not redraw the page.
    d->isChangingLEDState = false;
    if (!d->m_dataSource)
        return;
    if (d->m_showsDevice) {
        // The device's configuration answer tells whether it took the change.
        const bool deviceState = d->m_dataSource->getInternalConfiguration()->isLEDEnable();
        // An answer alone is not enough: asked for on, with the device's configuration still off,
        // the change counts as refused and the button goes back to off.
        const bool taken = answered && deviceState == d->m_requestedLEDState;
        if (!taken) {
            // setChecked() raises no clicked signal, so putting the button back sends no new
            // request. m_shownPage follows, or the restored button would count as the operator's
            // edit.
            ui->ledPushButton->setChecked(deviceState);
            d->takeLEDStateAsShown(deviceState);
        }
        // What the device sent while the change was pending is shown now, unless the
        // operator prepared a change of his own.
        updateIHM();
        if (taken)
            return;
    } else if (answered) {
        // The device took the change and went since (a reboot asked meanwhile): the page
        // shows nothing of it any more, and nothing failed.
        return;
    }
    // Reached when a device on show did not take the change, or when it went without having
    // answered.
    d->reportDeviceFailure(this, tr("Le changement d'état de la LED n'a pas été pris en compte par le VR7."));
}

// Compares with the same translated text the combo box item was given, so the two must stay alike.
// Any other text, the empty one of a dropped selection included, selects the derivative's unit and
// editor.
void VR7InternalConfigurationWidget::onTypeBDFChanged(QString type)
{
    const bool pressure = type == tr("Pression");
    d->m_bdfUnitLabel->setText(pressure ? QStringLiteral("Pa") : QStringLiteral("Pa/s"));
    d->m_sensitivityPressureStackedWidget->setCurrentIndex(pressure ? 0 : 1);
}

void VR7InternalConfigurationWidget::updatePanelState()
{
    if (!d->m_dataSource)
        return;
    // Catches a device that came or went since the page was last drawn. When both agree, a mere
    // change of availability touches the buttons and leaves the editors alone.
    if (d->hasDeviceConfiguration() != d->m_showsDevice)
        updateIHM();
    // Restore and apply share these conditions: a device on show, no load about to replace the
    // editors' values, an available source, and a device outside MANUFACTORY_MODE.
    const bool enabled = d->m_showsDevice && !d->m_loading && d->m_dataSource->isAvailable()
                         && d->m_dataSource->getVR7InternalState()->mode() != VR7InternalState::MANUFACTORY_MODE;
    ui->restorePushButton->setEnabled(enabled);
    ui->applyPushButton->setEnabled(enabled);
}

void VR7InternalConfigurationWidget::on_saveConfigPushButton_clicked()
{
    const QString title = tr("Sauvegarder la configuration du VR7");
    VR7Prompter::instance().saveFileName(this, title, QString(), tr("Fichier ini (*.ini)"),
                                         [this, title](const QString& path) {
                                             // An empty path means that no file was chosen:
                                             // nothing is asked or written.
                                             if (path.isEmpty())
                                                 return;
                                             // The program's own question, so that a link there is
                                             // named as everywhere else.
                                             ReplaceQuestion::confirm(
                                                 path,
                                                 [this, title](const QString& text,
                                                               const std::function<void(bool)>& answered) {
                                                     VR7Prompter::instance().confirm(this, title, text, answered);
                                                 },
                                                 [this, path](bool go, const AnsweredTarget& answered) {
                                                     // The answer travels with the path down to
                                                     // VR7InternalConfigurationFile::save(), which
                                                     // refuses to write when the file no longer is what
                                                     // the operator agreed to replace.
                                                     if (go)
                                                         saveConfiguration(path, answered);
                                                 });
                                         });
}

void VR7InternalConfigurationWidget::saveConfiguration(const QString& path, const AnsweredTarget& answered)
{
    // The values as the operator left them at the answer: he may go on typing meanwhile.
    const Configuration values = pageReading();
    const QString shownName = QDir::toNativeSeparators(path);
    // Shared by the two callbacks below: the work fills these strings and the end callback reads
    // them afterwards, even if the page has gone by then.
    const auto error = std::make_shared<QString>();
    const auto writtenName = std::make_shared<QString>();
    const QPointer<VR7InternalConfigurationWidget> page(this);
    // Captured apart from the page, because the destructor lets the work outlive it: the end
    // callback needs the work when the page pointer is null.
    OffWindowWork* const work = d->m_fileWork;
    work->start(
        [path, values, answered, error, writtenName] {
            // Runs off the window's thread and so uses the copied values, not the editors. An
            // empty error stands for success in the end callback, which holds because save() fills
            // it whenever it returns false.
            if (VR7InternalConfigurationFile::save(path, values, error.get(), answered))
                *writtenName = ReplaceQuestion::writtenName(path);
        },
        [page, work, error, writtenName] {
            const QString saved = tr("Configuration sauvegardée dans %1.").arg(*writtenName);
            const QString failure = tr("La configuration n'a pas été sauvegardée : %1").arg(*error);
            if (!page) {
                const HalvorenLogger logger =
                    LoggerFactory::instance().getLogger(QStringLiteral("VR7InternalConfigurationWidget"));
                HALVOREN_LOG(logger, error->isEmpty() ? LogLevels::InfoToast : LogLevels::ErrorToast,
                             error->isEmpty() ? saved : failure);
                // The page's destructor handed the work to the application object, so it would
                // otherwise stay until the program ends.
                work->deleteLater();
                return;
            }
            page->showFileWork(error->isEmpty() ? saved : QString());
            page->updateEditingActions();
            if (!error->isEmpty())
                page->d->reportFailure(page, failure);
        },
        shownName);
    showFileWork(tr("Sauvegarde de la configuration dans %1 en cours…").arg(shownName));
    // After start(), so that the work counts as under way and the load and save buttons go off.
    updateEditingActions();
}

void VR7InternalConfigurationWidget::on_loadConfigPushButton_clicked()
{
    VR7Prompter::instance().openFileName(this, tr("Charger une configuration du VR7"), QString(),
                                         tr("Fichier ini (*.ini)"),
                                         [this](const QString& path) { loadConfiguration(path); });
}

void VR7InternalConfigurationWidget::loadConfiguration(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString shownName = QDir::toNativeSeparators(path);
    const auto loaded = std::make_shared<VR7InternalConfigurationFile::LoadResult>();
    const auto error = std::make_shared<QString>();
    // Set before the work starts and cleared in onLoadEnded(); updateEditingActions() and
    // updatePanelState() below read it to lock the editors and the restore and apply buttons.
    d->m_loading = true;
    const QPointer<VR7InternalConfigurationWidget> page(this);
    OffWindowWork* const work = d->m_fileWork;
    // The file is read into shared objects off the window's thread; the editors are filled
    // afterwards by onLoadEnded(), if the page still exists. If it does not, the result is dropped
    // and the work deleted.
    work->start([path, loaded, error] { VR7InternalConfigurationFile::load(path, loaded.get(), error.get()); },
                [page, work, shownName, loaded, error] {
                    if (page)
                        page->onLoadEnded(shownName, *loaded, *error);
                    else
                        work->deleteLater();
                });
    showFileWork(tr("Chargement de la configuration depuis %1 en cours…").arg(shownName));
    updateEditingActions();
    updatePanelState();
}

void VR7InternalConfigurationWidget::onLoadEnded(const QString& shownName,
                                                 const VR7InternalConfigurationFile::LoadResult& loaded,
                                                 const QString& error)
{
    // Cleared first, because the two updates below would otherwise keep the page locked.
    d->m_loading = false;
    // The device went meanwhile: the page shows nothing until the next one's configuration.
    const bool shown = error.isEmpty() && (d->m_showsDevice || !d->m_dataSource);
    if (shown) {
        QSharedPointer<VR7InternalConfiguration> configuration(new VR7InternalConfiguration);
        configuration->setConfiguration(loaded.values);
        // Not showConfiguration(): m_shownPage keeps the device's values, so what was loaded
        // counts as prepared, is not overwritten by the device's next news, and waits for an
        // apply.
        configToIhm(configuration);
        showFileWork(tr("Configuration chargée depuis %1.").arg(shownName));
    } else if (error.isEmpty()) {
        showFileWork(tr("La configuration de %1 n'est pas chargée : la page ne montre plus de VR7.").arg(shownName));
    } else {
        showFileWork(QString());
    }
    updateEditingActions();
    updatePanelState();
    // Told last, when the editors and buttons are settled again. Refused values do not stop a
    // load: of three values with one refused, the other two are on the page and the box lists the
    // third.
    if (!error.isEmpty())
        d->reportFailure(this, tr("La configuration n'a pas été chargée : %1").arg(error));
    else if (shown && !loaded.refused.isEmpty())
        d->reportFailure(this, tr("Valeurs refusées, remplacées par les valeurs par défaut :\n%1")
                                   .arg(loaded.refused.join(QLatin1Char('\n'))));
}

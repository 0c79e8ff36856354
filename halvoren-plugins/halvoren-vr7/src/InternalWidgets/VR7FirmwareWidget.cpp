#include "InternalWidgets/VR7FirmwareWidget.h"
#include "ui_VR7FirmwareWidget.h"

#include "InternalWidgets/VR7FirmwareUploadRelay.h"
#include "records/VR7InternalState.h"
#include "Utils/IVR7Prompter.h"
#include "Utils/VR7FirmwareImage.h"
#include "Utils/VR7Prompter.h"
#include "VR7DataSource.h"

#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

namespace {

const QString ProgressBarStyleTemplate = QStringLiteral(
    "QProgressBar {border: 1px solid gray;text-align: center;border-radius: 3px;background: QLinearGradient( "
    "x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #d0d0d0,stop: 0.5 #f0f0f0,stop: 1 #d0d0d0 );}QProgressBar::chunk "
    "{text-align: center;background: QLinearGradient( x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 %1,stop: 0.5 %2,stop: 1 "
    "%3 );border-radius: 3px;}");

// The path as the operator reads it, breakable only after its separators: a box that wraps it
// never cuts a folder's or the file's name at a space, a hyphen or anywhere else (unless that
// name alone is wider than the box). Spaces become no-break spaces, which look the same.
QString breakableOnlyAtSeparators(const QString& path)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    const QChar separator = QDir::separator();
    const QChar breakHere(0x200B); // zero width space
    const QChar neverBreak(0x2060); // word joiner
    QString breakable;
    for (int i = 0; i < nativePath.size(); ++i) {
        const QChar c = nativePath.at(i);
        breakable += c == QLatin1Char(' ') ? QChar(QChar::Nbsp) : c;
        if (i + 1 == nativePath.size() || c.isHighSurrogate())
            continue;
        if (c == separator)
            breakable += breakHere;
        else if (nativePath.at(i + 1) != separator)
            breakable += neverBreak;
    }
    return breakable;
}

} // namespace

class VR7FirmwareWidgetPrivate
{
public:
    VR7FirmwareWidgetPrivate()
        : progressBarErrorStyleSheet(ProgressBarStyleTemplate.arg(QStringLiteral("#d00000"))
                                         .arg(QStringLiteral("#f00000"))
                                         .arg(QStringLiteral("#d00000"))),
          progressBarNormalStyleSheet(ProgressBarStyleTemplate.arg(QStringLiteral("#00d000"))
                                          .arg(QStringLiteral("#00f000"))
                                          .arg(QStringLiteral("#00d000")))
    {
    }

    const QString progressBarErrorStyleSheet;
    const QString progressBarNormalStyleSheet;
    QPointer<VR7DataSource> m_dataSource;
    // The update's callback object handed to the data source in the page's stead.
    VR7FirmwareUploadRelay* m_uploadRelay = nullptr;
    // A refused file or a failed update is shown in red.
    bool m_showsFailure = false;
    // What the page shows of an update belongs to the connection it ran on.
    bool m_connected = false;
};

VR7FirmwareWidget::VR7FirmwareWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::VR7FirmwareWidget),
      d(new VR7FirmwareWidgetPrivate)
{
    ui->setupUi(this);
    ui->uploadFirmwareProgressBar->setStyleSheet(d->progressBarNormalStyleSheet);
    ui->uploadFirmwareProgressBar->hide();
    ui->uploadFirmwareStepLabel->hide();
    ui->uploadFirmwarePushButton->setEnabled(false);
}

VR7FirmwareWidget::~VR7FirmwareWidget()
{
    releaseUploadRelay();
}

void VR7FirmwareWidget::setDataSource(VR7DataSource* dataSource)
{
    releaseUploadRelay();
    d->m_dataSource = dataSource;
    d->m_connected = false;
    clearResult();
    if (!dataSource)
        return;
    d->m_uploadRelay = new VR7FirmwareUploadRelay;
    connect(d->m_uploadRelay, &VR7FirmwareUploadRelay::uploadStarted, this, &VR7FirmwareWidget::onUploadStarted);
    connect(d->m_uploadRelay, &VR7FirmwareUploadRelay::uploadProgressionChanged, this,
            &VR7FirmwareWidget::onUploadProgressionChanged);
    connect(d->m_uploadRelay, &VR7FirmwareUploadRelay::uploadFinished, this, &VR7FirmwareWidget::onUploadFinished);
    connect(d->m_uploadRelay, &VR7FirmwareUploadRelay::uploadError, this, &VR7FirmwareWidget::onUploadError);
    d->m_uploadRelay->moveToThread(dataSource->thread());
    connect(dataSource, &VR7DataSource::dataSourceEvent, this, &VR7FirmwareWidget::updatePanelState);
    connect(dataSource->getVR7InternalState(), &VR7InternalState::firmwareChanged, this,
            &VR7FirmwareWidget::onFirmwareChanged);
    connect(dataSource, &VR7DataSource::availableStateChanged, this, &VR7FirmwareWidget::updatePanelState);
    connect(this, &VR7FirmwareWidget::doUpload, dataSource, &VR7DataSource::uploadFirmware);
}

VR7DataSource* VR7FirmwareWidget::getDataSource() const
{
    return d->m_dataSource;
}

void VR7FirmwareWidget::updatePanelState()
{
    if (!d->m_dataSource)
        return;
    const bool connected = d->m_dataSource->getConnectionState() == CONNECTED;
    if (connected && !d->m_connected)
        clearResult();
    d->m_connected = connected;
    if (connected) {
        ui->uploadFirmwarePushButton->setEnabled(d->m_dataSource->isAvailable() && isValidFirmware());
        ui->firmwareVersionLineEdit->setText(d->m_dataSource->getVR7InternalState()->firmware());
    } else {
        ui->firmwareVersionLineEdit->clear();
        ui->uploadFirmwarePushButton->setEnabled(false);
    }
}

void VR7FirmwareWidget::onFirmwareChanged()
{
    if (d->m_dataSource)
        ui->firmwareVersionLineEdit->setText(d->m_dataSource->getVR7InternalState()->firmware());
}

void VR7FirmwareWidget::on_firmwarePathLineEdit_textChanged(QString text)
{
    Q_UNUSED(text)
    // A failure in red concerned the file chosen before.
    if (d->m_showsFailure)
        clearResult();
    updatePanelState();
}

void VR7FirmwareWidget::on_firmwarePathToolButton_clicked()
{
    VR7Prompter::instance().openFileName(this, tr("Firmware"), ui->firmwarePathLineEdit->text(), QString(),
                                         [this](const QString& path) {
                                             if (!path.isEmpty())
                                                 ui->firmwarePathLineEdit->setText(path);
                                         });
}

void VR7FirmwareWidget::on_uploadFirmwarePushButton_clicked()
{
    // A file that cannot be the device's firmware is refused before anything is sent, and
    // the page says why.
    const QString path = ui->firmwarePathLineEdit->text();
    QByteArray file;
    QString reason;
    if (!VR7FirmwareImage::load(path, &file, &reason)) {
        showFailure(tr("Fichier refusé : %1").arg(reason), false);
        return;
    }
    // A refusal of the file as it was before stands no longer beside the question.
    if (d->m_showsFailure)
        clearResult();
    VR7Prompter::instance().confirm(
        this, tr("Mise à jour du logiciel interne"),
        // The path stands on lines of its own, broken only after its separators.
        tr("Êtes-vous sûr de vouloir mettre à jour le logiciel interne du VR7 avec ce fichier (%1 octets) ?\n%2")
            .arg(file.size())
            .arg(breakableOnlyAtSeparators(path)),
        [this, path](bool yes) {
            if (yes)
                startUpload(path);
        });
}

void VR7FirmwareWidget::startUpload(const QString& path)
{
    ui->uploadFirmwareProgressBar->setValue(0);
    ui->uploadFirmwareStepLabel->setStyleSheet(QString());
    ui->uploadFirmwareProgressBar->setStyleSheet(d->progressBarNormalStyleSheet);
    d->m_showsFailure = false;
    Q_EMIT doUpload(path, d->m_uploadRelay);
}

void VR7FirmwareWidget::onUploadStarted()
{
    ui->uploadFirmwareStepLabel->show();
    ui->uploadFirmwareProgressBar->show();
    ui->uploadFirmwareProgressBar->setValue(0);
}

void VR7FirmwareWidget::onUploadProgressionChanged(QString message, float progress)
{
    ui->uploadFirmwareStepLabel->setText(message);
    fitStepText();
    const QProgressBar* bar = ui->uploadFirmwareProgressBar;
    ui->uploadFirmwareProgressBar->setValue(
        static_cast<int>(bar->minimum() + (bar->maximum() - bar->minimum()) * double(progress)));
}

void VR7FirmwareWidget::onUploadFinished()
{
    // The last step text and value stay on show.
}

void VR7FirmwareWidget::onUploadError()
{
    // The operator closed the link himself: his end, told in the log, is no failure.
    if (d->m_dataSource && d->m_dataSource->isClosedOnRequest()) {
        clearResult();
        ui->uploadFirmwareStepLabel->setText(tr("Mise à jour du logiciel interne interrompue : connexion fermée à la "
                                                "demande"));
        fitStepText();
        ui->uploadFirmwareStepLabel->show();
        return;
    }
    showFailure(tr("Erreur lors du téléchargement du logiciel interne"), true);
}

void VR7FirmwareWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitStepText();
}

void VR7FirmwareWidget::fitStepText()
{
    // The step or reason wraps within the page; the pages above do not ask a wrapped text's
    // height for its width, so the label holds the height the group's width needs.
    QLabel* step = ui->uploadFirmwareStepLabel;
    const int width = ui->groupBox->layout()->contentsRect().width();
    step->setMinimumHeight(step->text().isEmpty() || width <= 0 ? 0 : step->heightForWidth(width));
}

void VR7FirmwareWidget::showFailure(const QString& text, bool sent)
{
    ui->uploadFirmwareStepLabel->show();
    ui->uploadFirmwareStepLabel->setText(text);
    fitStepText();
    ui->uploadFirmwareStepLabel->setStyleSheet(QStringLiteral("color:red; font:bold;"));
    // The bar tells how far an update went: a file refused before anything was sent has none.
    ui->uploadFirmwareProgressBar->setVisible(sent);
    ui->uploadFirmwareProgressBar->setValue(sent ? 100 : 0);
    ui->uploadFirmwareProgressBar->setStyleSheet(sent ? d->progressBarErrorStyleSheet : d->progressBarNormalStyleSheet);
    d->m_showsFailure = true;
}

void VR7FirmwareWidget::clearResult()
{
    ui->uploadFirmwareStepLabel->hide();
    ui->uploadFirmwareProgressBar->hide();
    ui->uploadFirmwareStepLabel->clear();
    fitStepText();
    ui->uploadFirmwareStepLabel->setStyleSheet(QString());
    ui->uploadFirmwareProgressBar->setValue(0);
    ui->uploadFirmwareProgressBar->setStyleSheet(d->progressBarNormalStyleSheet);
    d->m_showsFailure = false;
}

// Deleted in the data source's thread, after any request already on its way there.
void VR7FirmwareWidget::releaseUploadRelay()
{
    if (!d->m_uploadRelay)
        return;
    // Its news come from the source's thread: its connections to the page are cut here, before
    // the page goes, since Qt 5 may leak a news queued to a receiver going in another thread.
    // A news already on its way is delivered or dropped with the page.
    disconnect(d->m_uploadRelay, nullptr, this, nullptr);
    // The relay lives in the source's thread; once that thread has ended nothing would run a
    // deferred deletion, and nothing else can touch the relay any more: delete it here.
    const QThread* relayThread = d->m_uploadRelay->thread();
    if (!relayThread || relayThread->isFinished())
        delete d->m_uploadRelay;
    else
        d->m_uploadRelay->deleteLater();
    d->m_uploadRelay = nullptr;
}

bool VR7FirmwareWidget::isValidFirmware() const
{
    const QFileInfo file(ui->firmwarePathLineEdit->text());
    return !ui->firmwarePathLineEdit->text().isEmpty() && file.exists() && file.isFile();
}

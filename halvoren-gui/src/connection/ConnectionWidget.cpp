#include "connection/ConnectionWidget.h"
#include "ui_ConnectionWidget.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "log/LogFilterModel.h"
#include "log/TableLogMessageModel.h"
#include "widgets/CutCellToolTip.h"

#include "DataSourceController.h"
#include "io/ReplaceQuestion.h"
#include "io/ReplacingFileWriter.h"
#include "utils/qt/OffWindowWork.h"
#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QTextCodec>

#include <log4cplus/logger.h>

#include <memory>

using namespace Halvoren::Core::Log;

const char* const ConnectionWidget::CommandFileMaxSizeKey = "CommandFileMaxSize";

namespace {

// The provenance column opens as wide as its longest text, in the interface's language.
void fitProvenanceColumn(QTableView* view)
{
    // Error rows are bold: the column is measured in bold.
    QFont bold = view->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // A cell's text stands between the focus frame's margins, one pixel more on each side.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    int width = view->horizontalHeader()->sectionSizeHint(0);
    for (const QString& text : {TableLogMessageModel::dataSourceProvenance(), TableLogMessageModel::programProvenance()})
        width = qMax(width, metrics.horizontalAdvance(text) + margins);
    view->setColumnWidth(0, width);
}

// A message of several lines shows them all: its row takes their height. Rows of one line
// keep the form's height, measured for none of them.
void fitRowsOfLines(QTableView* view, int first, int last)
{
    for (int row = first; row <= last; ++row) {
        if (view->model()->index(row, 1).data().toString().contains(QLatin1Char('\n')))
            view->resizeRowToContents(row);
    }
}

// Only a connected device is sent to, and not while it is being let go: a command sent
// otherwise goes nowhere.
bool isSourceConnected()
{
    return DataSourceController::instance()->isDataSourceReady();
}

} // namespace

class ConnectionWidgetPrivate
{
public:
    explicit ConnectionWidgetPrivate(ConnectionWidget* owner)
        : q(owner)
        , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ConnectionWidget")))
        , m_fileWork(new OffWindowWork(owner))
    {
    }

    qint64 commandFileMaxSize() const
    {
        HalvorenApplication* app = HalvorenApplication::instance();
        HalvorenSettings* settings = app ? app->getSettings() : nullptr;
        if (!settings)
            return ConnectionWidget::DefaultCommandFileMaxSize;
        bool ok = false;
        const qint64 size = settings
                                ->GetDockValue(QStringLiteral("ConnectionWidget"),
                                               QLatin1String(ConnectionWidget::CommandFileMaxSizeKey),
                                               ConnectionWidget::DefaultCommandFileMaxSize)
                                .toLongLong(&ok);
        return ok && size > 0 ? size : ConnectionWidget::DefaultCommandFileMaxSize;
    }

    // Written whole or not at all, so a failed export leaves any earlier file as it was; its end,
    // written (the file a link leads to named) or not with its cause, is told once the write
    // ended, as the image export tells its own.
    void writeFile(const QString& title, const QString& fileName, const QByteArray& content)
    {
        // The box goes with the widget, unanswered.
        ReplaceQuestion::confirm(fileName, Prompter::replaceQuestion(q, title),
                                 [this, title, fileName, content](bool go, const AnsweredTarget& answered) {
                                     if (go)
                                         startWrite(title, fileName, content, answered);
                                 });
    }

    void startWrite(const QString& title, const QString& fileName, const QByteArray& content,
                    const AnsweredTarget& answered)
    {
        const auto cause = std::make_shared<QString>();
        const auto written = std::make_shared<bool>(false);
        const auto writtenName = std::make_shared<QString>();
        // A file another program holds is waited for off the window's thread.
        m_fileWork->start(
            [fileName, content, cause, written, writtenName, answered] {
                *written = ReplacingFileWriter::write(fileName, content, cause.get(), answered);
                if (*written)
                    *writtenName = ReplaceQuestion::writtenName(fileName);
            },
            [this, title, fileName, cause, written, writtenName] {
                if (*written) {
                    HALVOREN_LOG(m_logger, LogLevels::InfoToast,
                                 ConnectionWidget::tr("%1 : fichier %2 enregistré").arg(title, *writtenName));
                    return;
                }
                HALVOREN_LOG(m_logger, LogLevels::ErrorToast,
                             ConnectionWidget::tr("Impossible d'écrire le fichier « %1 » : %2")
                                 .arg(QFileInfo(fileName).fileName(), *cause));
            },
            QDir::toNativeSeparators(fileName));
    }

    ConnectionWidget* q;
    HalvorenLogger m_logger;
    TableLogMessageModel* m_tableModel = nullptr;
    log4cplus::helpers::SharedObjectPtr<log4cplus::Appender> m_tableModelAsSharedObject;
    LogFilterModel* m_filterModel = nullptr;
    QAction* m_actionExportLogRow = nullptr;
    // The exports' writes, one after another.
    OffWindowWork* m_fileWork;
};

ConnectionWidget::ConnectionWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::ConnectionWidget), d(new ConnectionWidgetPrivate(this))
{
    ui->setupUi(this);

    d->m_tableModel = new TableLogMessageModel;
    d->m_tableModel->setName(LOG4CPLUS_TEXT("ConnectionWidgetAppender"));
    d->m_tableModel->setMaxSize(100);
    d->m_tableModelAsSharedObject = log4cplus::SharedAppenderPtr(d->m_tableModel);
    log4cplus::Logger::getRoot().addAppender(d->m_tableModelAsSharedObject);

    d->m_filterModel = new LogFilterModel(this);
    d->m_filterModel->setTableLogMessageModel(d->m_tableModel);
    ui->tableViewLog->setModel(d->m_filterModel);
    fitProvenanceColumn(ui->tableViewLog);
    // A line longer than the dock is wide shows whole on demand.
    CutCellToolTip::install(ui->tableViewLog);
    connect(d->m_filterModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitRowsOfLines(ui->tableViewLog, first, last); });
    const auto fitAllRows = [this] { fitRowsOfLines(ui->tableViewLog, 0, d->m_filterModel->rowCount() - 1); };
    connect(d->m_filterModel, &QAbstractItemModel::layoutChanged, this, fitAllRows);
    connect(d->m_filterModel, &QAbstractItemModel::modelReset, this, fitAllRows);

    connect(d->m_tableModel, &TableLogMessageModel::eventsChanged, this, &ConnectionWidget::updateLogCounts);
    connect(d->m_tableModel, &TableLogMessageModel::eventsChanged, ui->tableViewLog, &QTableView::scrollToBottom);
    updateLogCounts();

    ui->toolButtonFrameLogs->setChecked(true);
    ui->toolButtonInformationLogs->setChecked(true);
    ui->toolButtonErrorLogs->setChecked(true);

    d->m_actionExportLogRow = new QAction(tr("Exporter le contenu"), this);
    ui->tableViewLog->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->tableViewLog, &QWidget::customContextMenuRequested, this,
            &ConnectionWidget::onCustomContextMenuRequested);
    connect(d->m_actionExportLogRow, &QAction::triggered, this, &ConnectionWidget::exportSelectedRow);

    // The two link buttons show and trigger the program's shared commands, and follow their
    // enabled and checked states.
    HalvorenApplication* app = HalvorenApplication::instance();
    if (ActionManager* actions = app ? app->getActionManager() : nullptr) {
        ui->configurationButton->setDefaultAction(actions->selectDataSourceAction());
        ui->connectionButton->setDefaultAction(actions->connectAction());
    }

    ui->inputCmdWidget->setEnabled(false);
    connect(ui->inputCmdSendpushButton, &QPushButton::clicked, this, &ConnectionWidget::onNewManualCommandReceived);
    connect(ui->execFilePushButton, &QPushButton::clicked, this, &ConnectionWidget::onExecFileButtonPushed);
    connect(DataSourceController::instance(), &IDataSourceController::dataSourceChanged, this,
            &ConnectionWidget::updateCmdLayoutState);
    connect(DataSourceController::instance(), &IDataSourceController::dataSourceConnectionStateChanged, this,
            &ConnectionWidget::updateCmdLayoutState);
    connect(DataSourceController::instance(), &IDataSourceController::dataSourceUnloading, this,
            &ConnectionWidget::updateCmdLayoutState);
    updateCmdLayoutState();

    ui->comboBox->clear();
    ui->comboBox->addItem(QStringLiteral("\\r\\n"), QByteArray("\r\n"));
    ui->comboBox->addItem(QStringLiteral("\\r"), QByteArray("\r"));
    ui->comboBox->addItem(QStringLiteral("\\n"), QByteArray("\n"));
    ui->inputCmdLineEdit->installEventFilter(this);
}

ConnectionWidget::~ConnectionWidget()
{
    // Waits for an export's write, which tells its failure through this widget.
    delete d->m_fileWork;
    // Detached first, so no logging thread is inside append() when the last reference goes.
    log4cplus::Logger::getRoot().removeAppender(d->m_tableModelAsSharedObject);
    d->m_tableModel->close();
    delete ui;
}

bool ConnectionWidget::eventFilter(QObject* obj, QEvent* evt)
{
    if (obj == ui->inputCmdLineEdit && evt->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(evt)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            onNewManualCommandReceived();
    }
    return QWidget::eventFilter(obj, evt);
}

void ConnectionWidget::onNewManualCommandReceived()
{
    const QString text = ui->inputCmdLineEdit->text();
    if (text.isEmpty())
        return;
    if (!isSourceConnected()) {
        // Said in the dock's log, above the line, and in the line's tool tip; his text is kept
        // for the connection to come.
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, notSentReason());
        return;
    }
    const QByteArray lineEnd = ui->comboBox->currentData().toByteArray();
    DataSourceController::instance()->sendNewManualCommand((text + QString::fromLatin1(lineEnd)).toLatin1());
    // Kept, selected: a link that goes before the device has it loses nothing typed, and the
    // same command is sent again by Return or typed over.
    ui->inputCmdLineEdit->selectAll();
}

void ConnectionWidget::updateLogCounts()
{
    const TableLogMessageModel* model = d->m_tableModel;
    ui->toolButtonFrameLogs->setText(
        tr("Trames [%1]").arg(model->getCount(TableLogMessageModel::INCOMING_FRAMES) +
                              model->getCount(TableLogMessageModel::OUTGOING_FRAMES)));
    ui->toolButtonInformationLogs->setText(
        tr("Informations [%1]").arg(model->getCount(TableLogMessageModel::INFORMATIONS)));
    ui->toolButtonErrorLogs->setText(tr("Erreurs [%1]").arg(model->getCount(TableLogMessageModel::ERRORS)));
}

void ConnectionWidget::on_toolButtonFrameLogs_clicked(bool toggled)
{
    d->m_filterModel->filterLogLevel(TableLogMessageModel::INCOMING_FRAMES, toggled);
    d->m_filterModel->filterLogLevel(TableLogMessageModel::OUTGOING_FRAMES, toggled);
}

void ConnectionWidget::on_toolButtonInformationLogs_clicked(bool toggled)
{
    d->m_filterModel->filterLogLevel(TableLogMessageModel::INFORMATIONS, toggled);
}

void ConnectionWidget::on_toolButtonErrorLogs_clicked(bool toggled)
{
    d->m_filterModel->filterLogLevel(TableLogMessageModel::ERRORS, toggled);
}

void ConnectionWidget::on_toolButtonClearLogs_clicked()
{
    d->m_tableModel->clear();
}

void ConnectionWidget::on_saveLogButton_clicked()
{
    // Taken before the question, so the file holds the rows present at the click.
    const QString content = d->m_tableModel->exportContent();
    const QString title = tr("Exporter les logs");
    Prompter::instance().saveFileName(this, title, QString(), tr("Fichier texte (*.txt)"),
                                      [this, title, content](const QString& fileName, const QString&) {
                                          if (fileName.isEmpty())
                                              return;
                                          // In the system's encoding, as a text stream writes by default.
                                          d->writeFile(title, fileName,
                                                       QTextCodec::codecForLocale()->fromUnicode(content));
                                      });
}

void ConnectionWidget::exportSelectedRow()
{
    const QByteArray frame = d->m_actionExportLogRow->data().toByteArray();
    const QString title = tr("Exporter la trame");
    Prompter::instance().saveFileName(this, title, QString(), tr("Fichier binaire (*.bin)"),
                                      [this, title, frame](const QString& fileName, const QString&) {
                                          if (!fileName.isEmpty())
                                              d->writeFile(title, fileName, frame);
                                      });
}

void ConnectionWidget::onCustomContextMenuRequested(QPoint p)
{
    const QModelIndex viewIndex = ui->tableViewLog->indexAt(p);
    if (!viewIndex.isValid())
        return;
    const int row = d->m_filterModel->mapToSource(viewIndex).row();
    const QByteArray frame = d->m_tableModel->exportEventFrame(row);
    if (frame.isEmpty())
        return;
    d->m_actionExportLogRow->setData(frame);
    auto* menu = new QMenu(this);
    menu->addAction(d->m_actionExportLogRow);
    Prompter::instance().popUp(menu, ui->tableViewLog->viewport()->mapToGlobal(p));
}

void ConnectionWidget::onExecFileButtonPushed()
{
    const QString title = tr("Fichier binaire à exécuter");
    // "*" rather than "*.*": command files often have no suffix.
    Prompter::instance().openFileName(this, title, QString(), tr("%1 (*)").arg(tr("Tous")),
                                      [this, title](const QString& fileName) { sendCommandFile(title, fileName); });
}

void ConnectionWidget::sendCommandFile(const QString& title, const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // The whole file goes to the device link in one write: a stray large file must not.
    const qint64 maxSize = d->commandFileMaxSize();
    const qint64 size = QFileInfo(fileName).size();
    if (size > maxSize) {
        const QString message = tr("Le fichier « %1 » fait %2 octets, au-delà des %3 octets permis")
                                    .arg(QFileInfo(fileName).fileName())
                                    .arg(size)
                                    .arg(maxSize);
        HALVOREN_LOG(d->m_logger, LogLevels::Error, message);
        Prompter::instance().tell(this, QMessageBox::Warning, title, message);
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire le fichier « %1 » : %2").arg(fileName, file.errorString()));
        return;
    }
    const QByteArray content = file.readAll();
    file.close();
    Prompter::instance().ask(this, title,
                             tr("Envoyer les %n octets du fichier « %1 » à la source de données ?", nullptr,
                                content.size())
                                 .arg(QFileInfo(fileName).fileName()),
                             QMessageBox::No, [this, fileName, content](bool yes) {
                                 if (!yes)
                                     return;
                                 // The link may have gone while the operator read the question.
                                 if (!isSourceConnected()) {
                                     HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                                                  tr("Le fichier « %1 » n'a pas été envoyé : la source de données "
                                                     "n'est pas connectée")
                                                      .arg(QFileInfo(fileName).fileName()));
                                     return;
                                 }
                                 DataSourceController::instance()->sendNewManualCommand(content);
                             });
}

void ConnectionWidget::updateCmdLayoutState()
{
    // The line is prepared once a source is chosen; it is sent only to a connected one.
    const bool active = DataSourceController::instance()->isDataSourceActive();
    const bool connected = isSourceConnected();
    // A send button about to be disabled gives the focus to the line of the same dock, not to
    // whatever control of the window follows it.
    const QWidget* focus = window()->focusWidget();
    if (active && !connected && (focus == ui->inputCmdSendpushButton || focus == ui->execFilePushButton))
        ui->inputCmdLineEdit->setFocus(Qt::OtherFocusReason);
    ui->inputCmdWidget->setEnabled(active);
    ui->inputCmdSendpushButton->setEnabled(connected);
    ui->execFilePushButton->setEnabled(connected);
    ui->inputCmdLineEdit->setToolTip(active && !connected ? notSentReason() : QString());
}

QString ConnectionWidget::notSentReason()
{
    // Still connected while it is let go, the device is no longer sent to: "not connected"
    // would send the operator looking for a link fault.
    if (DataSourceController::instance()->isDataSourceUnloading())
        return tr("La commande n'est pas envoyée : la source de données se déconnecte pour être déchargée.");
    return tr("La commande n'est pas envoyée : la source de données n'est pas connectée.");
}

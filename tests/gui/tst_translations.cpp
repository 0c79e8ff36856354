#include "EnglishProgram.h"
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "SimulatedVr7HealthStates.h"

#include "application/HalvorenApplication.h"
#include "dialogs/CreateFilterDialog.h"
#include "i18n/I18NManager.h"
#include "mainwindow/MainWindow.h"
#include "widgets/docks/CustomDockWidget.h"

#include "DataSourceController.h"
#include "healthState/HealthStateValidatorManager.h"
#include "io/ImportDataController.h"
#include "IDataSourceConnectionConfigurationWidget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QSet>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <functional>

namespace {

// One message of a Qt Linguist file, its translations read as lrelease reads them.
struct TsMessage
{
    QString context;
    QString source;
    QStringList translations; // one per plural form for a numerus message
    QString translationType;  // "unfinished", "vanished", "obsolete" or empty when finished
};

// The text of the current element up to its end, with the <byte value="xNN"/> elements
// lupdate writes for control characters turned back into those characters.
QString readTextWithBytes(QXmlStreamReader& reader)
{
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) {
            text += reader.text();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("byte")) {
            const QString value = reader.attributes().value(QLatin1String("value")).toString();
            text += QChar(value.midRef(1).toUShort(nullptr, 16));
            reader.skipCurrentElement();
        } else if (reader.isEndElement()) {
            break;
        }
    }
    return text;
}

QList<TsMessage> readTsFile(const QString& path, QString* error)
{
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader reader(&file);
    QString context;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("name")) {
            context = reader.readElementText();
        } else if (reader.name() == QLatin1String("message")) {
            TsMessage message;
            message.context = context;
            const bool numerus = reader.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("source")) {
                    message.source = readTextWithBytes(reader);
                } else if (reader.name() == QLatin1String("translation")) {
                    message.translationType = reader.attributes().value(QLatin1String("type")).toString();
                    if (numerus) {
                        while (reader.readNextStartElement())
                            message.translations << readTextWithBytes(reader);
                    } else {
                        message.translations << readTextWithBytes(reader);
                    }
                } else {
                    reader.skipCurrentElement();
                }
            }
            messages << message;
        }
    }
    if (reader.hasError())
        *error = reader.errorString();
    return messages;
}

QStringList placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%(n|\\d+)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

QStringList markupTags(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("<[^>]+>"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

QString withoutAccelerators(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Words an English text may take over from its source unchanged: spelt alike in both
// languages (or already English in the source), names, units, and the words of date
// formats and style sheets.
const QSet<QString> SameInBothLanguages = {
    "acquisition", "amplitude", "calibration", "channel", "configuration", "evacuation", "firmware", "form",
    "gain", "max", "message", "min", "notification", "offset", "signal", "station", "type", "uptime",
    "validation", "version", "visible",
    "halvoren", "vr7", "zelvo", "mini", "seed", "mseed", "mls", "led", "rs232", "tcp", "ip", "usb", "trimble",
    "v", "hz", "hpa", "pa", "c", "h",
    "hh", "mm", "ss", "color", "rgb"};

// A source that holds no word outside that list: placeholders, markup, numbers and file
// patterns are not words.
bool isSameInBothLanguages(const QString& source)
{
    static const QRegularExpression notWords(QStringLiteral("%(n|\\d+)|<[^>]+>|\\*\\.\\w+"));
    static const QRegularExpression word(QStringLiteral("[^\\W\\d_]\\w*"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QString text = source;
    text.remove(notWords);
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured().toLower();
        if (!SameInBothLanguages.contains(found))
            return false;
    }
    return true;
}

} // namespace

// The program running in English, as an operator who chose English sees it at the next
// start: the staged English file translates the program's own windows, the core's
// messages and the VR7 plug-in's pages, and every message of the English file is finished.
class TestTranslations : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    QList<TsMessage> m_english;

private slots:
    void initTestCase()
    {
        m_program.reset(startEnglishProgram(TestSources::Vr7Driver));
        QCOMPARE(m_program->application()->getI18Manager()->getCurrentLanguage().code, QStringLiteral("en"));
        QCOMPARE(m_program->application()->getI18Manager()->getCurrentLanguage().name, QStringLiteral("English"));

        QString error;
        m_english = readTsFile(QStringLiteral(HALVOREN_ENGLISH_TS), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_english.size() > 800);
    }
    void cleanupTestCase() { m_program.reset(); }

    void init() { m_program->resetState(); }

    // Every message translated, and each translation keeps what the code fills in or
    // the widgets interpret: %N arguments, accelerators, line breaks and markup.
    void everyEnglishMessageIsFinishedAndKeepsItsArguments()
    {
        QStringList faults;
        for (const TsMessage& message : qAsConst(m_english)) {
            const QString where = message.context + QStringLiteral(" \"") + message.source + QLatin1Char('"');
            if (!message.translationType.isEmpty()) {
                faults << QStringLiteral("%1: %2").arg(message.translationType, where);
                continue;
            }
            for (const QString& translation : message.translations) {
                if (translation.trimmed().isEmpty())
                    faults << QStringLiteral("empty: ") + where;
                if (placeholders(translation) != placeholders(message.source))
                    faults << QStringLiteral("arguments differ: ") + where;
                if (translation.count(QLatin1Char('&')) != message.source.count(QLatin1Char('&')))
                    faults << QStringLiteral("accelerators differ: ") + where;
                if (translation.count(QLatin1Char('\n')) != message.source.count(QLatin1Char('\n')))
                    faults << QStringLiteral("line breaks differ: ") + where;
                if (markupTags(translation) != markupTags(message.source))
                    faults << QStringLiteral("markup differs: ") + where;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A translation that merely repeats its French source leaves that text in French; lupdate
    // takes it as finished, so only this check sees it.
    void noTranslationRepeatsItsFrenchSource()
    {
        QStringList faults;
        for (const TsMessage& message : qAsConst(m_english)) {
            if (message.translations.contains(message.source) && !isSameInBothLanguages(message.source))
                faults << message.context + QStringLiteral(" \"") + message.source + QLatin1Char('"');
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // French capitals keep their accents: "État", "Échec", "À propos", never "Etat", "Echec",
    // "A propos". A word is caught by the list of those once written without, or because the
    // sources write it elsewhere with its accent in lower case ("état"). The verdict saved
    // validations hold stays as they wrote it.
    void frenchCapitalsCarryTheirAccents()
    {
        static const QRegularExpression word(QStringLiteral("(?<![\\w'])[\\w']+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression knownSlips(
            QStringLiteral("(?<![\\w'])(A|Ca|Etat|Etats|Etalonnage|Etape|Echec|Ecriture|Ecrire|Ecrasement|Etes|Etre|"
                           "Evacuation|Evénement|Evenement|Echelle|Ecran|Edition|Element|Equipement|Etiquette)(?![\\w'])"),
            QRegularExpression::UseUnicodePropertiesOption);
        QSet<QString> lowerCaseWords;
        for (const TsMessage& message : qAsConst(m_english)) {
            for (auto it = word.globalMatch(message.source); it.hasNext();)
                lowerCaseWords.insert(it.next().captured());
        }
        QStringList faults;
        for (const TsMessage& message : qAsConst(m_english)) {
            if (message.context == QLatin1String("CalibrationManager") && message.source == QLatin1String("Echec"))
                continue;
            const QString where = message.context + QStringLiteral(" \"") + message.source + QLatin1Char('"');
            const QRegularExpressionMatch slip = knownSlips.match(message.source);
            if (slip.hasMatch()) {
                faults << slip.captured(1) + QStringLiteral(": ") + where;
                continue;
            }
            for (auto it = word.globalMatch(message.source); it.hasNext();) {
                const QString found = it.next().captured();
                if (found.size() < 3 || found.at(0) != QLatin1Char('E') || !found.at(1).isLower())
                    continue;
                for (const QChar accented : {QChar(0xE9), QChar(0xE8), QChar(0xEA)}) {
                    if (lowerCaseWords.contains(accented + found.mid(1)))
                        faults << found + QStringLiteral(": ") + where;
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void mainWindowMenusAndDocksAreInEnglish()
    {
        MainWindow* window = m_program->startWindow();
        QStringList menuTitles;
        for (QAction* action : window->menuBar()->actions())
            menuTitles << action->text();
        QCOMPARE(menuTitles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Data source"),
                                          QStringLiteral("Vi&sualization"), QStringLiteral("&Calibration"),
                                          QStringLiteral("&View"), QStringLiteral("?")}));

        // No text an operator reads on the menus, tool bars and docks is left in French:
        // neither a French source text of the files nor a text with French accents.
        QSet<QString> frenchSources;
        for (const TsMessage& message : qAsConst(m_english))
            if (!message.translations.contains(message.source))
                frenchSources << withoutAccelerators(message.source);
        static const QRegularExpression frenchLetters(QStringLiteral("[àâçéèêëîïôûùœ]"),
                                                      QRegularExpression::CaseInsensitiveOption);
        QStringList french;
        const auto check = [&](const QString& text) {
            const QString plain = withoutAccelerators(text);
            if (frenchSources.contains(plain) || plain.contains(frenchLetters))
                french << text;
        };
        std::function<void(QMenu*)> walkMenu = [&](QMenu* menu) {
            check(menu->title());
            for (QAction* action : menu->actions()) {
                // A language entry bears the language's own name.
                if (action->property("I18NCode").isValid())
                    continue;
                check(action->text());
                check(action->toolTip());
                if (action->menu())
                    walkMenu(action->menu());
            }
        };
        for (QAction* action : window->menuBar()->actions())
            walkMenu(action->menu());
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            check(bar->windowTitle());
            for (QAction* action : bar->actions()) {
                check(action->text());
                check(action->toolTip());
            }
        }
        const QList<CustomDockWidget*> docks = window->findChildren<CustomDockWidget*>();
        QVERIFY(docks.size() >= 5);
        for (CustomDockWidget* dock : docks)
            check(dock->windowTitle());
        QVERIFY2(french.isEmpty(), qPrintable(french.join(QLatin1Char('\n'))));
    }

    void dialogsAreInEnglish()
    {
        CreateFilterDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Filter definition"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("labelFmin"))->text(),
                 QStringLiteral("Low cut-off frequency [Hz]"));
        const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("comboBoxType"));
        QCOMPARE(types->itemText(0), QStringLiteral("Low-pass"));
        QCOMPARE(types->itemText(2), QStringLiteral("Band-pass"));
        // Qt's own buttons stay in English: Qt's French file belongs to the French language only.
        QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
                 QStringLiteral("Cancel"));
    }

    void pluralsFollowTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("question");

        QTest::newRow("one") << 1 << "1 validation and its files will be permanently deleted. Continue?";
        QTest::newRow("several") << 3 << "3 validations and their files will be permanently deleted. Continue?";
    }

    // The question asked before validations are deleted.
    void pluralsFollowTheCount()
    {
        QFETCH(int, count);
        QFETCH(QString, question);
        QCOMPARE(QCoreApplication::translate(
                     "RemoveSaveAction",
                     "%n validation(s) et leurs fichiers seront définitivement supprimés. Continuer ?", nullptr, count),
                 question);
    }

    void coreMessagesAndTheBannerAreInEnglish()
    {
        MainWindow* window = m_program->startWindow();
        LogCapture log;

        DataSourceController::instance()->startAcquisition(ParamAcquisitionData());
        QVERIFY(log.contains(40000, QStringLiteral("Cannot start the acquisition: no active data source!")));

        m_program->application()->getImportDataController()->loadNodes(QStringLiteral("/no/such/record.txt"));
        QVERIFY(log.contains(40001, // the error toast level
                             QStringLiteral("File /no/such/record.txt not imported: it does not exist")));

        // A notice for the operator, shown in the window's banner.
        m_program->application()->getI18Manager()->changeCurrentLanguage(QStringLiteral("en"));
        auto* banner = window->findChild<QLabel*>(QStringLiteral("labelMessage"));
        QVERIFY(banner);
        // It waits for the error toast before it to end: a lesser message does not hide it.
        QTRY_COMPARE_WITH_TIMEOUT(banner->text(),
                                  QStringLiteral("The language will change at the next start of HALVOREN"), 10000);
    }

    void vr7PagesAreInEnglish()
    {
        QWidget parent;
        QWidget* page = DataSourceController::instance()->createDataSourceConnectionConfigurationWidget(
            QStringLiteral("VR7 Driver"), &parent);
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), QStringLiteral("VR7 connection settings"));
        QCOMPARE(page->findChild<QGroupBox*>(QStringLiteral("protocoleBox"))->title(),
                 QStringLiteral("Connection parameters"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("vitesseLabel"))->text(), QStringLiteral("Speed (baud)"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("timeoutLabel"))->text(), QStringLiteral("Time-out (ms)"));
    }

    // The health-state view of the simulated VR7 speaks English: categories, names and
    // values (as the health-state recordings, which write the same packets); the shipped
    // rule, written with the French names, still refuses a low supply voltage.
    void vr7HealthStatesAreInEnglishAndStillJudged()
    {
        SimulatedVr7HealthStates states;
        states.simulator().state().voltage = 9000;
        QVERIFY(states.start(m_program->application()->getHealthStateValidatorManager()));
        QTreeWidget* tree = states.tree();
        QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Categories"));
        QTreeWidgetItem* supply = states.row("Contrôle", "Tension d'alimentation");
        QVERIFY(supply);
        QCOMPARE(supply->parent()->text(0), QStringLiteral("Monitoring"));
        QCOMPARE(supply->text(0), QStringLiteral("Supply voltage"));
        QCOMPARE(supply->text(1), QStringLiteral("9 V"));
        QCOMPARE(supply->background(1).color(), QColor(Qt::red));

        QSet<QString> frenchSources;
        for (const TsMessage& message : qAsConst(m_english))
            if (!message.translations.contains(message.source))
                frenchSources << message.source;
        static const QRegularExpression frenchLetters(QStringLiteral("[àâçéèêëîïôûùœ’]"),
                                                      QRegularExpression::CaseInsensitiveOption);
        QStringList categories;
        QStringList french;
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            QTreeWidgetItem* category = tree->topLevelItem(top);
            category->setExpanded(true);
            categories << category->text(0);
            QStringList texts{category->text(0)};
            for (int child = 0; child < category->childCount(); ++child)
                texts << category->child(child)->text(0) << category->child(child)->text(1);
            for (const QString& text : qAsConst(texts)) {
                if (frenchSources.contains(text) || text.contains(frenchLetters))
                    french << text;
            }
        }
        QCOMPARE(categories, QStringList({"System", "Monitoring", "Configuration", "Timing", "Memory"}));
        QVERIFY2(french.isEmpty(), qPrintable(french.join(QLatin1Char('\n'))));
    }

    // A user's rules on values shown in words ("Fermé", "Oui", "9600 bds", the uptime),
    // written in French: shown in English, the same cells are coloured as in French
    // (tst_healthstatewidget).
    void userRulesOnWordValuesJudgeAsInFrench_data() { SimulatedVr7HealthStates::addWordRuleCases(); }
    void userRulesOnWordValuesJudgeAsInFrench()
    {
        QFETCH(QByteArray, baudRate);
        SimulatedVr7HealthStates states;
        HealthStateValidatorManager rules;
        QVERIFY(states.startWordRuleCase(rules));
        QVERIFY(states.row("Contrôle", "Ouverture capot"));
        QCOMPARE(states.row("Contrôle", "Ouverture capot")->text(0), QStringLiteral("Cover"));
        QCOMPARE(states.row("Datation", "GPS synchronisé")->text(0), QStringLiteral("GPS synchronized"));
        QCOMPARE(states.row("Système", "Débit RS232")->text(1), QString::fromLatin1(baudRate + " baud"));
        QVERIFY(states.row("Système", "Uptime")->text(1).contains(QLatin1String(" s")));
        states.compareWordRuleColours();
    }
};

HALVOREN_GUI_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"

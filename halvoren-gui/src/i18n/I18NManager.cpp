/*
 * Lists the languages found in a folder and installs the translators of the chosen one.
 * initialize() opens each matching file just long enough to put its code and name into a map, and
 * remembers the folder. initializeCurrentLanguage() relies on both, so it must come after; it sets
 * the number format, then installs the files. Both ways of choosing a language go through
 * isAvailable(), which logs and refuses a code missing from the map.
 */
#include "I18NManager.h"

#include "log/LoggerFactory.h"
#include "utils/qt/OperatorLocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMap>
#include <QTranslator>

using namespace Halvoren::Core::Log;

namespace {

// Has to equal the context literal inside QT_TRANSLATE_NOOP below: initialize() finds the text
// only under the context it was extracted with.
const char* const languageNameContext = "MainWindow";
// Each translation file names its own language by translating this text.
const char* const languageNameSource = QT_TRANSLATE_NOOP("MainWindow", "Français");

const QString programFilePrefix = QStringLiteral("halvoren-gui_");
// Qt's own texts: standard buttons, message boxes, file choosers.
const QString qtFilePrefix = QStringLiteral("qtbase_");
const QString translationSuffix = QStringLiteral(".qm");
const QString SourceLanguage = QStringLiteral("fr");

} // namespace

class I18NManagerPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("I18NManager"));
    // Keyed by code, which gives availableLanguages() its order.
    QMap<QString, I18NLanguage> m_availableLanguages;
    QString m_directory;
    // A key into the map; stays empty until an available code is chosen.
    QString m_current;

    // Logs the refusal itself, so callers need only return.
    bool isAvailable(const QString& code) const
    {
        if (m_availableLanguages.contains(code))
            return true;
        HALVOREN_LOG(m_logger, LogLevels::Error, I18NManager::tr("Impossible de charger la langue %1").arg(code));
        return false;
    }
};

I18NManager::I18NManager(QObject* parent)
    : QObject(parent)
    , d(new I18NManagerPrivate)
{
}

I18NManager::~I18NManager() = default;

void I18NManager::initialize(const QString& directory)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Initialisation du gestionnaire de langues avec le répertoire : %1").arg(directory));
    d->m_directory = directory;

    const QDir folder(directory);
    if (!folder.exists()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Répertoire des traductions introuvable, l'interface reste en français : %1").arg(directory));
    }

    const QStringList files = folder.entryList({programFilePrefix + QLatin1Char('*') + translationSuffix},
                                               QDir::Files, QDir::Name);
    for (const QString& fileName : files) {
        // Serves only to read the name: it is never installed and goes at the end of the turn.
        QTranslator translator;
        translator.load(folder.filePath(fileName));

        I18NLanguage language;
        language.name = translator.translate(languageNameContext, languageNameSource);
        // Without its prefix and suffix, "halvoren-gui_en.qm" gives "en".
        language.code = QString(fileName).remove(programFilePrefix).remove(translationSuffix);

        // The map is not emptied between calls, so listing the same folder again meets its codes
        // here; the entry already held stays.
        if (d->m_availableLanguages.contains(language.code)) {
            HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                         tr("Langue %1 déjà présente dans le gestionnaire de langue").arg(language.code));
            continue;
        }
        HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                     QStringLiteral(" ajout de la langue %1(%2) dans le gestionnaire de langue")
                         .arg(language.name, language.code));
        d->m_availableLanguages.insert(language.code, language);
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral(" %1 langues chargées").arg(d->m_availableLanguages.size()));
}

void I18NManager::initializeCurrentLanguage(const QString& code)
{
    // Tested once and kept: the number format is set in both cases, and a second test would log
    // the refusal twice.
    const bool available = d->isAvailable(code);
    // Numbers take the mark of the language the interface speaks, French without a
    // translation: the source texts are French.
    OperatorLocale::speak(available ? code : SourceLanguage);
    if (!available)
        return;
    d->m_current = code;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Chargement de langue %1(%2)").arg(d->m_availableLanguages.value(code).name, code));

    // Every file of the language, the program's own and any other (Qt's, a plug-in's); files
    // installed later win where two translate the same text.
    const QDir folder(d->m_directory);
    // The star takes in any prefix: for "en", both "halvoren-gui_en.qm" and "qtbase_en.qm" match.
    // Sorting by name fixes the installation order, and with it which file wins.
    const QStringList files = folder.entryList({QLatin1Char('*') + code + translationSuffix}, QDir::Files, QDir::Name);
    // Qt's own texts in that language come from the Qt the program runs on when the folder
    // ships none: "Cancel" would stay English under a French interface.
    if (!files.contains(qtFilePrefix + code + translationSuffix)) {
        const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
        auto* translator = new QTranslator(this);
        if (translator->load(qtFilePrefix + code, qtFolder)) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("-> Chargement du fichier d'internationalisation : %1")
                             .arg(translator->filePath()));
            // Installed ahead of the folder's files: Qt asks the latest translator first, so those
            // override this one.
            QCoreApplication::installTranslator(translator);
        } else {
            delete translator;
        }
    }
    for (const QString& fileName : files) {
        const QString path = folder.absoluteFilePath(fileName);
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("-> Chargement du fichier d'internationalisation : %1").arg(path));
        // installTranslator() takes no ownership: the parent keeps the translator alive as long as
        // the manager, and its destruction uninstalls it.
        auto* translator = new QTranslator(this);
        translator->load(path);
        QCoreApplication::installTranslator(translator);
    }
}

void I18NManager::changeCurrentLanguage(const QString& code)
{
    if (!d->isAvailable(code))
        return;
    d->m_current = code;
    // Emitted even when the code was already the current one.
    emit languageChanged();
}

QList<I18NLanguage> I18NManager::availableLanguages() const
{
    return d->m_availableLanguages.values();
}

I18NLanguage I18NManager::getCurrentLanguage() const
{
    return d->m_availableLanguages.value(d->m_current);
}

#include "validation/SavedValidationWords.h"

#include "ICalibrationConfiguration.h"
#include "calibration/CalibrationManager.h"
#include "utils/qt/OperatorLocale.h"

#include <QDir>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QTranslator>
#include <QVector>

namespace
{
const char* const CalibrationContext = "CalibrationManager";
// The verdicts the validation panel stores.
const QVector<const char*> Statuses = {QT_TRANSLATE_NOOP("CalibrationManager", "Succès"),
                                       QT_TRANSLATE_NOOP("CalibrationManager", "Echec"),
                                       QT_TRANSLATE_NOOP("CalibrationManager", "Indéterminé")};
// The report names each verdict as the panel's box for it does: one word for one state.
struct Word
{
    const char* context;
    const char* source;
};
const char* const PanelContext = "ValidationWidget";
const QVector<Word> ShownStatuses = {{PanelContext, QT_TRANSLATE_NOOP("ValidationWidget", "Validé")},
                                     {PanelContext, QT_TRANSLATE_NOOP("ValidationWidget", "Échec")},
                                     {CalibrationContext, QT_TRANSLATE_NOOP("CalibrationManager", "Indéterminé")}};
// The units the calibration editors put after a parameter's value.
const char* const ReportContext = "ValidationManager";
const QVector<const char*> Units = {QT_TRANSLATE_NOOP("ValidationManager", " répétitions")};

// A value as the editors describe it: a number in the C locale, then its unit behind a space.
const QRegularExpression NumberAndUnit(QStringLiteral("^([-+]?[0-9.]+(?:[eE][-+]?[0-9]+)?)( \\D.*)?$"));
}

class SavedValidationWordsPrivate
{
public:
    // Which of the sources a stored word is, in any of the program's languages; -1 when it is
    // none of them.
    int indexOf(const char* context, const QVector<const char*>& sources, const QString& stored) const
    {
        for (int i = 0; i < sources.size(); ++i) {
            const char* source = sources.at(i);
            bool known = stored == QString::fromUtf8(source);
            for (const QSharedPointer<QTranslator>& translation : m_translations) {
                if (known)
                    break;
                const QString translated = translation->translate(context, source);
                known = !translated.isEmpty() && stored == translated;
            }
            if (known)
                return i;
        }
        return -1;
    }

    // The running program's word for a stored word that is one of the sources; empty when it
    // is none of them.
    QString word(const char* context, const QVector<const char*>& sources, const QString& stored) const
    {
        const int index = indexOf(context, sources, stored);
        return index < 0 ? QString() : QCoreApplication::translate(context, sources.at(index));
    }

    QVector<QSharedPointer<QTranslator>> m_translations;
};

SavedValidationWords::SavedValidationWords() : d(new SavedValidationWordsPrivate) {}

SavedValidationWords::~SavedValidationWords() = default;

void SavedValidationWords::setTranslationsFolder(const QString& folder)
{
    d->m_translations.clear();
    const QDir translations(folder);
    const QStringList files = translations.entryList({QStringLiteral("halvoren-gui_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        auto translation = QSharedPointer<QTranslator>::create();
        if (translation->load(translations.filePath(file)))
            d->m_translations.append(translation);
    }
}

QString SavedValidationWords::calibrationName(const QString& stored) const
{
    const QString name = stored.trimmed();
    const QString known = d->word(CalibrationContext, CalibrationManager::operationSourceNames(), name);
    return known.isEmpty() ? name : known;
}

QString SavedValidationWords::status(const QString& stored) const
{
    const QString status = stored.trimmed();
    const int index = d->indexOf(CalibrationContext, Statuses, status);
    if (index < 0)
        return status;
    const Word& shown = ShownStatuses.at(index);
    return QCoreApplication::translate(shown.context, shown.source);
}

QString SavedValidationWords::parameterName(const QString& key) const
{
    const QString name = key.trimmed();
    if (name == NoiseSensorCalibrationParameter::STARTDATE_KEY)
        return tr("Date de début");
    if (name == NoiseSensorCalibrationParameter::DURATION_KEY)
        return tr("Durée");
    if (name == SinusCalibrationParameter::FREQUENCY_KEY)
        return tr("Fréquence");
    if (name == SinusCalibrationParameter::AMPLITUDE_KEY)
        return tr("Amplitude");
    if (name == SinusCalibrationParameter::REPEAT_KEY)
        return tr("Répétitions");
    if (name == SinusCalibrationParameter::DIGITIZER_KEY)
        return tr("Numériseur");
    if (name == MLSCalibrationParameter::ORDER_KEY)
        return tr("Ordre");
    return name;
}

QString SavedValidationWords::parameterValue(const QString& stored) const
{
    const QString value = stored.trimmed();
    // A boolean is stored as Qt writes it, whatever the language.
    if (value == QLatin1String("true"))
        return tr("oui");
    if (value == QLatin1String("false"))
        return tr("non");
    const QRegularExpressionMatch match = NumberAndUnit.match(value);
    if (!match.hasMatch())
        return value;
    // The digits as stored, with the decimal mark of the report's language.
    const QString number = QString(match.captured(1)).replace(QLatin1Char('.'), OperatorLocale::current().decimalPoint());
    const QString unit = d->word(ReportContext, Units, match.captured(2));
    return number + (unit.isEmpty() ? match.captured(2) : unit);
}

QString SavedValidationWords::labelled(const QString& label, const QString& value)
{
    // French sets a space before the colon, English none.
    return value.isEmpty() ? tr("%1 :").arg(label) : tr("%1 : %2").arg(label, value);
}

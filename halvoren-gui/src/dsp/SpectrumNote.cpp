/*
 * Turns a spectrum's result into one line of text for the operator, and keeps no state. The main
 * path gathers independent remarks in a fixed order, the reason for a missing spectrum first, and
 * joins them after the channel's name. Two further functions give fixed sentences of the same form
 * for channels that have no result to describe. Times are in milliseconds and rates in hertz, and
 * a run's end is the time of its last sample.
 */
#include "dsp/SpectrumNote.h"

#include "utils/qt/OperatorLocale.h"
#include "utils/timeConversion/UtcText.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <cmath>

QString SpectrumNote::of(const DSPResult& result, const QString& channel)
{
    QStringList parts;
    // A failure does not end the note: the remarks below are still added after its reason.
    switch (result.resultCode) {
    case DSPResult::NO_ERROR:
        break;
    case DSPResult::NO_DATA:
        parts << tr("aucune donnée dans la plage affichée");
        break;
    case DSPResult::NOT_ENOUGH_DATA:
        parts << tr("pas de spectre, trop peu de points pour une fenêtre");
        break;
    case DSPResult::INVALID_PARAMETERS:
        parts << tr("pas de spectre, la taille ou le recouvrement de la fenêtre n'est pas valide");
        break;
    case DSPResult::NON_FINITE_DATA:
        parts << tr("pas de spectre, toutes les fenêtres contiennent des valeurs non finies (NaN ou infini)");
        break;
    case DSPResult::ZERO_SIGNAL:
        parts << tr("pas de spectre, le signal est nul sur toute la plage affichée");
        break;
    case DSPResult::UNKNOWN_ERROR:
        parts << tr("pas de spectre, le calcul a échoué");
        break;
    }

    if (result.analysedRuns.size() > 1)
        parts << tr("moyenne de %1 segments continus, sans les trous entre eux").arg(result.analysedRuns.size());
    if (!result.shortRuns.isEmpty())
        parts << shortRunsLeftOut(result.shortRuns);
    // Runs of one rate are merged into one remark, from the first one's start to the last one's
    // end, which relies on the runs coming in time order. Two 50 Hz runs, 0 to 1000 and 5000 to
    // 6000, give one span from 0 to 6000. The map lists the rates in ascending order.
    QMap<double, QPair<double, double>> otherRates;
    for (const DSPResult::Run& run : result.otherRateRuns) {
        auto it = otherRates.find(run.fe);
        if (it == otherRates.end())
            otherRates.insert(run.fe, qMakePair(run.tStart, run.tEnd));
        else
            it->second = run.tEnd;
    }
    for (auto it = otherRates.cbegin(); it != otherRates.cend(); ++it)
        parts << tr("spectre à %1 Hz seulement, données à %2 Hz écartées %3")
                     .arg(OperatorLocale::number(result.fe), OperatorLocale::number(it.key()),
                          span(it.value().first, it.value().second, it.key()));
    // Told only beside a spectrum: when every window was excluded, the result code has already
    // said so.
    if (result.resultCode == DSPResult::NO_ERROR && result.excludedWindowCount > 0)
        parts << tr("%n fenêtres écartées, valeurs non finies (NaN ou infini)", nullptr,
                    int(result.excludedWindowCount));

    if (result.displayFiltered)
        parts << tr("valeurs passées par le filtre d'affichage");

    if (parts.isEmpty())
        return QString();
    // Both texts go in through one arg() call, so a "%2" inside a channel's name is not taken for
    // a place marker.
    return tr("%1 : %2").arg(channel, parts.join(tr(" ; ")));
}

QString SpectrumNote::awaitingSamples(const QString& channel)
{
    return tr("%1 : %2").arg(channel, tr("pas encore d'échantillon reçu, unité encore inconnue"));
}

QString SpectrumNote::textChannel(const QString& channel)
{
    return tr("%1 : %2").arg(channel, tr("voie de texte, aucun échantillon à tracer"));
}

QString SpectrumNote::shortRunsLeftOut(const QVector<DSPResult::Run>& runs)
{
    const int count = runs.size();
    if (count <= MostRunsNamed) {
        QStringList spans;
        for (const DSPResult::Run& run : runs)
            spans << span(run.tStart, run.tEnd, run.fe);
        return tr("%n segments plus courts qu'une fenêtre écartés %1", nullptr, count).arg(spans.join(QStringLiteral(", ")));
    }
    // Each run lasts from its first sample to the end of its last one.
    double seconds = 0.0;
    // The last sample's own period is added: at 100 Hz, samples from 0 to 990 ms last 0.99 + 0.01
    // = 1 s. A rate of zero adds nothing, which avoids dividing by it.
    for (const DSPResult::Run& run : runs)
        seconds += (run.tEnd - run.tStart) / 1000.0 + (run.fe > 0.0 ? 1.0 / run.fe : 0.0);
    // Rounded to a tenth of a second: 12.34 becomes 12.3.
    return tr("%n segments plus courts qu'une fenêtre écartés, %1 s en tout", nullptr, count)
        .arg(OperatorLocale::number(std::round(seconds * 10.0) / 10.0));
}

QString SpectrumNote::span(double tStart, double tLast, double fe)
{
    // A run ends where its last sample does, as its length in the count form is measured;
    // rounded to the millisecond, so that an end on a whole second is told as one.
    const double start = std::round(tStart);
    // At 100 Hz a last sample at 1990 ms gives an end at 2000, a whole second.
    const double end = std::round(tLast + (fe > 0.0 ? 1000.0 / fe : 0.0));
    // One precision serves both bounds: if either falls inside a second, both are told to the
    // millisecond.
    const bool toSecond = std::fmod(start, 1000.0) == 0.0 && std::fmod(end, 1000.0) == 0.0;
    const QString startText = toSecond ? UtcText::toSecond(start) : UtcText::toMillisecond(start);
    // The end's day is told only when it is another.
    const bool sameDay = startText.left(10) == UtcText::toSecond(end).left(10);
    // The end takes the start's precision and loses its day when both texts begin with the same
    // ten characters.
    const QString endText = sameDay ? (toSecond ? UtcText::timeOfDay(end) : UtcText::timeOfDayToMillisecond(end))
                                    : (toSecond ? UtcText::toSecond(end) : UtcText::toMillisecond(end));
    return tr("du %1 au %2 UTC").arg(startText, endText);
}

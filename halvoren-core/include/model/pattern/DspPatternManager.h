#ifndef HALVOREN_DSPPATTERNMANAGER_H
#define HALVOREN_DSPPATTERNMANAGER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "model/pattern/IDspPatternManager.h"
#include "visualization/SpanChannel.h"

#include <QImage>
#include <QList>
#include <QScopedPointer>

class IDsp;
class DspPatternManagerPrivate;

// Indexes the pattern files of the pattern folder by title (headers only at start-up),
// loads a pattern's curves on first request and keeps them, remembers the pattern shown
// and the operator's last choice, and hands out the spectral view's image.
class HALVOREN_CORE_EXPORT DspPatternManager : public IDspPatternManager
{
    Q_OBJECT
public:
    explicit DspPatternManager(QObject* parent = nullptr);
    ~DspPatternManager() override;

    void initialize(const QString& path) override;
    void setSettings(HalvorenSettings* settings) override;
    void setSettingsPatternName(const QString& name) override;
    QString getSettingsPatternName() override;
    QString getActiveDspPatternName() const override;
    void setActiveDspPatternName(const QString& name) override;
    QList<QString> getTitles() const override;
    QList<QString> getDescriptions() const override;
    QString getDescription(const QString& title) const override;
    PDspPatternInfo getDspPatternInfo(const QString& title) const override;
    QString getUnit(const QString& title) const override;
    QList<PDspPattern> getDspPattern(const QString& title) override;

    void setDsp(IDsp* dsp);
    // The registered spectral view's image; a null image when no view is registered.
    QImage createImage();
    // The registered view's image of the spectra of these channels over the span; a null
    // image when no view is registered.
    QImage createSpanImage(const QList<SpanChannel>& channels, double tStart, double tEnd,
                           double resolvedFrequency = 0.0);

private:
    QScopedPointer<DspPatternManagerPrivate> d;
};

#endif // HALVOREN_DSPPATTERNMANAGER_H

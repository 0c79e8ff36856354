/*
 * Receives what a QPainter draws and keeps the strings alone. The painter asks the device for its
 * engine and its metrics, draws, and the engine's list is then read back through texts(). The list
 * is not cleared between two paintings.
 */
#include "TextRecordingDevice.h"

#include <QPaintEngine>
#include <QTextItem>

class TextRecordingDevice::Engine : public QPaintEngine
{
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // QPainter hands over one text item at a time, so a string laid out in several runs gives
    // several entries.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

TextRecordingDevice::TextRecordingDevice() : m_engine(new Engine) {}

// Defined here because deleting the engine needs its complete type, which the header leaves
// undeclared.
TextRecordingDevice::~TextRecordingDevice() = default;

QPaintEngine* TextRecordingDevice::paintEngine() const
{
    return m_engine.data();
}

QStringList TextRecordingDevice::texts() const
{
    return m_engine->texts;
}

int TextRecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return 3000;
    case PdmHeight:
        return 200;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt divides this value by the same scale, so it stands for a ratio of 1.
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    default:
        return 1;
    }
}

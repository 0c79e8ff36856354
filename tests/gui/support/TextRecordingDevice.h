#ifndef TEXTRECORDINGDEVICE_H
#define TEXTRECORDINGDEVICE_H

#include <QPaintDevice>
#include <QScopedPointer>
#include <QStringList>

// A paint device of 3000×200 pixels at 96 dpi that keeps the texts drawn on it, in drawing
// order, and nothing else: what a drawing writes, whatever its pixels.
class TextRecordingDevice : public QPaintDevice
{
public:
    TextRecordingDevice();
    ~TextRecordingDevice() override;

    QPaintEngine* paintEngine() const override;
    QStringList texts() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QScopedPointer<Engine> m_engine;
};

#endif // TEXTRECORDINGDEVICE_H

#ifndef OWEDSTOPSWARNING_H
#define OWEDSTOPSWARNING_H

#include <QObject>
#include <QStringList>

class IDataSourceController;
class ToastWidget;

// The banner's standing warning while devices may still run the calibration excitation they
// were told to stop: it names each of them until it took its stop at its next connection.
class OwedStopsWarning : public QObject
{
    Q_OBJECT
public:
    OwedStopsWarning(IDataSourceController* controller, ToastWidget* banner, QObject* parent);

private:
    void onStopsOwed(const QStringList& devices);

    ToastWidget* const m_banner;
};

#endif // OWEDSTOPSWARNING_H

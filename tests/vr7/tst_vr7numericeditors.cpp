/*
 * Types numbers into calibration table cells and into named spin boxes of the connection and
 * maintenance widgets. Each test is a pair of slots: the _data slot fills the rows from a label
 * and a range, and Qt Test then runs the other slot once per row. That slot applies the row's
 * locale and language, builds a new widget and passes it to the typing helpers.
 */
#include "TestSetup.h"
#include "TypedNumberCases.h"

#include "CalibrationConfigurationWidgets/VR7MLSCalibrationConfigurationWidget.h"
#include "CalibrationConfigurationWidgets/VR7SinusCalibrationConfigurationWidget.h"
#include "InternalWidgets/VR7CalibrationWidget.h"
#include "InternalWidgets/VR7MemoryWidget.h"
#include "VR7ConfigurationWidget.h"

#include <QAbstractSpinBox>
#include <QTableWidget>

#include <cmath>
#include <limits>

// Every numeric editor of the VR7 plug-in against the operator's keyboard (see
// TypedNumberCases): the calibration parameters, whose value goes to the device, the
// connection settings and the maintenance pages.

using namespace TypedNumberCases;

namespace {

// `deviceUnit` turns the configuration's device value back into what the operator sees.
void typeIntoCell(ICalibrationConfigurationWidget& editor, int row, const QString& key, double deviceUnit)
{
    // The qualified name is needed: a plain typeIntoCell would find this function and hide the
    // shared helper. The lambda reads the configuration each time it is called, so it sees the
    // value as it stands after typing.
    TypedNumberCases::typeIntoCell(editor, row, [&editor, key, deviceUnit] {
        return editor.getConfiguration().value(key).toDouble() * deviceUnit;
    });
}

} // namespace

class TestVR7NumericEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sineFrequency_data()
    {
        addColumns();
        // The range is in hertz, as the operator types it, not in the millihertz of the
        // configuration.
        addRows(QStringLiteral("sine frequency"), {0.04, 60.0, 2});
    }

    // What the cell takes is what the calibration sends: 0.5 Hz is 500 mHz, never 5000.
    void sineFrequency()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        // Has to come before the editor, so that the widget is built under the row's locale and
        // language. Being declared first, it is also destroyed last.
        RowSettings settings(locale, language);
        VR7SinusCalibrationConfigurationWidget editor;
        // The factor turns millihertz back into hertz: a configuration value of 500 is compared as
        // 0.5.
        typeIntoCell(editor, 0, QStringLiteral("Frequency"), 0.001);
    }

    void sineRepeat_data()
    {
        addColumns();
        addRows(QStringLiteral("sine repetitions"), {1.0, 65535.0, 0, true});
    }

    void sineRepeat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        VR7SinusCalibrationConfigurationWidget editor;
        // The row and the key must point to the same parameter, here row 2 and Repeat. A
        // repetition count has no unit to convert, so the factor is 1.
        typeIntoCell(editor, 2, QStringLiteral("Repeat"), 1.0);
    }

    void mlsOrder_data()
    {
        addColumns();
        addRows(QStringLiteral("MLS order"), {2.0, 15.0, 0, true});
    }

    void mlsOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        VR7MLSCalibrationConfigurationWidget editor;
        // The order also reaches the configuration unscaled.
        typeIntoCell(editor, 0, QStringLiteral("Order"), 1.0);
    }

    void connectionTcpPort_data()
    {
        addColumns();
        addRows(QStringLiteral("TCP port"), {0.0, 99999.0, 0, true});
    }

    void connectionTcpPort()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        VR7ConfigurationWidget widget;
        // A spin box is chosen by a string, so renaming it in the widget is not caught by the
        // compiler and has to be repeated here.
        typeInto(widget, "tcpPortSpinBox");
    }

    void connectionTimeout_data()
    {
        addColumns();
        addRows(QStringLiteral("answer timeout"), {100.0, 10000.0, 0, true});
    }

    void connectionTimeout()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        VR7ConfigurationWidget widget;
        typeInto(widget, "timeoutSpinBox");
    }

    void downloadDuration_data()
    {
        addColumns();
        addRows(QStringLiteral("download duration"), {1.0, 10000.0, 0, true});
    }

    void downloadDuration()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        VR7MemoryWidget page;
        typeInto(page, "durationSpinBox");
    }

    void calibrationPeriodicity_data()
    {
        addColumns();
        // The upper limit is the largest whole number that can be multiplied by 60 within a
        // qint32: 2147483647 / 60 gives 35791394 in integer division, and 35791394 * 60 =
        // 2147483640 still fits, while one more would overflow.
        addRows(QStringLiteral("calibration periodicity"), {0.0, double(std::numeric_limits<qint32>::max() / 60), 0, true});
    }

    void calibrationPeriodicity()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        VR7CalibrationWidget page;
        typeInto(page, "customPeriodicitySpinBox");
    }
};

HALVOREN_TEST_MAIN(TestVR7NumericEditors)

#include "tst_vr7numericeditors.moc"

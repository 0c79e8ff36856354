#include "TestSetup.h"
#include "TypedNumberCases.h"

#include "calibration/CalibrationConfigurationWidget.h"
#include "dialogs/CreateFilterDialog.h"
#include "dialogs/OverrideUnitAndSensitivityDialog.h"
#include "dsp/DSPWidget.h"

#include <QAbstractSpinBox>
#include <QTableWidget>

#include <limits>

// Every numeric editor of the program's own windows against the operator's keyboard: under
// a comma locale, a point locale and one where the point groups thousands, in French and in
// English, a number typed with either mark, with spaces or in scientific notation is taken
// as meant, or refused with a word.

using namespace TypedNumberCases;

namespace {

const double Unlimited = std::numeric_limits<double>::max();

// The calibration parameter `key` as the table committed it.
void typeIntoCell(CalibrationConfigurationWidget& editor, int row, const QString& key)
{
    TypedNumberCases::typeIntoCell(editor, row,
                                   [&editor, key] { return editor.getConfiguration().value(key).toDouble(); });
}

} // namespace

class TestNumericEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterCutOff_data()
    {
        addColumns();
        addRows(QStringLiteral("filter cut-off"), {0.0, 1e6, 5});
    }

    void filterCutOff()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        CreateFilterDialog dialog;
        typeInto(dialog, "doubleSpinBoxFMax");
    }

    void sensitivityOverride_data()
    {
        addColumns();
        addRows(QStringLiteral("sensitivity override"), {-Unlimited, Unlimited, -1});
    }

    void sensitivityOverride()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        OverrideUnitAndSensitivityDialog dialog;
        dialog.setEnableSensitivityOverride(true);
        typeInto(dialog, "sensitivityDoubleSpinBox");
    }

    void spectrumWindow_data()
    {
        addColumns();
        addRows(QStringLiteral("spectrum window"), {0.0, 100.0, 0});
    }

    void spectrumWindow()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        DSPWidget view;
        typeInto(view, "doubleSpinBoxWindowDuration");
    }

    void calibrationDecimal_data()
    {
        addColumns();
        addRows(QStringLiteral("default calibration editor, sine frequency"), {-Unlimited, Unlimited, 2});
    }

    void calibrationDecimal()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        CalibrationConfigurationWidget editor;
        editor.setCalibrationType(SinusCalibrationIdentifier);
        editor.setConfiguration({{QStringLiteral("Frequency"), 2.0}});
        typeIntoCell(editor, 0, QStringLiteral("Frequency"));
    }

    void calibrationInteger_data()
    {
        addColumns();
        addRows(QStringLiteral("default calibration editor, MLS order"),
                {double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()), 0, true});
    }

    void calibrationInteger()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        CalibrationConfigurationWidget editor;
        editor.setCalibrationType(MLSCalibrationIdentifier);
        editor.setConfiguration({{QStringLiteral("Order"), 3}});
        typeIntoCell(editor, 0, QStringLiteral("Order"));
    }
};

HALVOREN_TEST_MAIN(TestNumericEditors)

#include "tst_numericeditors.moc"

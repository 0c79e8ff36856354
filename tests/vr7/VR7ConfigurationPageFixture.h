/*
 * Binds the configuration page to a source on the simulated device and reads its editors back as
 * text. A test calls startTest(), then bind() with its page, then builds an Editors from that page
 * to work the widgets or compare shown(), and finally endTest(). bind() works on the device
 * startTest() made, so it cannot come first. An Editors only borrows the page's widgets and is
 * good for as long as they live.
 */
#ifndef HALVOREN_VR7CONFIGURATIONPAGEFIXTURE_H
#define HALVOREN_VR7CONFIGURATIONPAGEFIXTURE_H

#include "ScriptedVR7Prompter.h"
#include "VR7ThreadedSource.h"

#include "InternalWidgets/VR7InternalConfigurationWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// The device configuration page bound to the simulated VR7, with a scripted prompter and a
// folder of its own for each test; a test class derives from it and calls its steps from its
// own init and cleanup.
class VR7ConfigurationPageFixture
{
protected:
    // The editors of the page, by what they edit.
    struct Editors
    {
        // Finds widgets by object name or table cell, so renaming one or moving a cell on the page
        // means changing it here too. A name not found, or a cell of another type, leaves a null
        // pointer; the table itself must exist, as its cells are read at once.
        explicit Editors(QWidget& page)
        {
            const auto line = [&page](const char* name) {
                return page.findChild<QLineEdit*>(QString::fromLatin1(name));
            };
            network = line("networkMidLineEdit");
            station = line("stationMidLineEdit");
            location = line("locMidLineEdit");
            serialNumber = line("serialNumberLineEdit");
            led = page.findChild<QPushButton*>(QStringLiteral("ledPushButton"));
            rs232 = page.findChild<QComboBox*>(QStringLiteral("rs232ComboBox"));
            apply = page.findChild<QPushButton*>(QStringLiteral("applyPushButton"));
            restore = page.findChild<QPushButton*>(QStringLiteral("restorePushButton"));
            save = page.findChild<QPushButton*>(QStringLiteral("saveConfigPushButton"));
            load = page.findChild<QPushButton*>(QStringLiteral("loadConfigPushButton"));
            auto* table = page.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
            type = qobject_cast<QComboBox*>(table->cellWidget(0, 0));
            bdf = qobject_cast<QLineEdit*>(table->cellWidget(1, 0));
            ldo = qobject_cast<QLineEdit*>(table->cellWidget(1, 1));
            lko = qobject_cast<QLineEdit*>(table->cellWidget(1, 2));
            rate = qobject_cast<QComboBox*>(table->cellWidget(2, 0));
            gain = qobject_cast<QComboBox*>(table->cellWidget(3, 0));
            unit = qobject_cast<QLabel*>(table->cellWidget(5, 0));
            // The stack holds two spin boxes in one cell: shown() reads index 0 as the pressure
            // sensitivity and index 1 as its derivative.
            sensitivities = qobject_cast<QStackedWidget*>(table->cellWidget(6, 0));
            atmospheric = qobject_cast<QDoubleSpinBox*>(table->cellWidget(6, 1));
            temperature = qobject_cast<QDoubleSpinBox*>(table->cellWidget(6, 2));
            nominalGain = qobject_cast<QDoubleSpinBox*>(table->cellWidget(7, 0));
        }

        // Everything shown, as "name=value" texts.
        QStringList shown() const
        {
            // QString::number() keeps six significant digits by default: 0.0200004 reads
            // "0.0200004", but 1234567 reads "1.23457e+06", so a smaller difference does not show.
            const auto spin = [](const QWidget* widget) {
                return QString::number(qobject_cast<const QDoubleSpinBox*>(widget)->value());
            };
            // Both sensitivities are listed whichever one the stack displays, so a change to the
            // hidden one shows too. The order is fixed, which lets two lists be compared whole.
            return {"network=" + network->text(),
                    "station=" + station->text(),
                    "location=" + location->text(),
                    "type=" + type->currentText(),
                    "channels=" + bdf->text() + "," + ldo->text() + "," + lko->text(),
                    "rate=" + rate->currentText(),
                    "gain=" + gain->currentText(),
                    "pressure=" + spin(sensitivities->widget(0)),
                    "derivative=" + spin(sensitivities->widget(1)),
                    "atmospheric=" + spin(atmospheric),
                    "temperature=" + spin(temperature),
                    "nominal=" + spin(nominalGain),
                    "led=" + QString::number(led->isChecked()),
                    "rs232=" + rs232->currentText(),
                    "serial=" + serialNumber->text()};
        }

        QLineEdit *network, *station, *location, *serialNumber, *bdf, *ldo, *lko;
        QPushButton *led, *apply, *restore, *save, *load;
        QComboBox *rs232, *type, *rate, *gain;
        QLabel* unit;
        QStackedWidget* sensitivities;
        QDoubleSpinBox *atmospheric, *temperature, *nominalGain;
    };

    void startTest()
    {
        m_folder.reset(new QTemporaryDir);
        m_prompter.reset(new ScriptedVR7Prompter);
        m_device.reset(new VR7ThreadedSource);
    }

    // The device goes first, while the prompter and the folder still exist for whatever it does as
    // it stops.
    void endTest()
    {
        m_device.reset();
        m_prompter.reset();
        m_folder.reset();
    }

    // Shows the page on a source connected to the simulated VR7, once it shows the device's
    // configuration.
    bool bind(VR7InternalConfigurationWidget& page)
    {
        if (!m_device->createTcpSource())
            return false;
        // Bound before the connection starts, so the page is already attached when the source
        // connects.
        page.setDataSource(m_device->source);
        // The operator hears of the page's failures while it is on the screen.
        page.show();
        if (!m_device->connectSource())
            return false;
        // Built once and captured by reference: the wait below ends before this goes out of scope.
        // Both conditions are needed, the serial number for the configuration having arrived and
        // the apply button for the page being ready to use; after 5 s without them the result is
        // false.
        Editors editors(page);
        return QTest::qWaitFor(
            [&] { return editors.apply->isEnabled() && editors.serialNumber->text() == "VR7SIM000042"; }, 5000);
    }

    // Members are destroyed in the reverse of this order, the folder first, so it is endTest()
    // that makes the device go before the others.
    QScopedPointer<VR7ThreadedSource> m_device;
    QScopedPointer<ScriptedVR7Prompter> m_prompter;
    QScopedPointer<QTemporaryDir> m_folder;
};

#endif // HALVOREN_VR7CONFIGURATIONPAGEFIXTURE_H

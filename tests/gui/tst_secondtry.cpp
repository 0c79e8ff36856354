#include "TestSetup.h"
#include "TypedNumberCases.h"

#include "dialogs/CreateFilterDialog.h"
#include "dialogs/OverrideUnitAndSensitivityDialog.h"
#include "dsp/DSPWidget.h"
#include "selection/SelectionWidget.h"
#include "utils/qt/RefusedFields.h"

#include <QApplication>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

// The second try, in every field of the program's windows that takes a number, a date, a
// time or a duration: a text the field refuses, then a value it takes, each ended by
// Return, Tab or a click elsewhere; the field holds the value typed the second time, with
// neither mark nor word left of the first.

using TypedNumberCases::RowSettings;

namespace {

const char* const Windows[] = {"filter dialog", "sensitivity dialog", "spectral view", "selection dock"};

std::unique_ptr<QWidget> makeWindow(const QString& name)
{
    if (name == QLatin1String("filter dialog")) {
        auto* dialog = new CreateFilterDialog;
        // Both cut-offs open to input.
        dialog->setFilterType(BandPass);
        dialog->setFMin(1.0);
        dialog->setFMax(20.0);
        return std::unique_ptr<QWidget>(dialog);
    }
    if (name == QLatin1String("sensitivity dialog")) {
        auto* dialog = new OverrideUnitAndSensitivityDialog;
        dialog->setEnableSensitivityOverride(true);
        dialog->setSensitivity(2.5);
        return std::unique_ptr<QWidget>(dialog);
    }
    if (name == QLatin1String("spectral view")) {
        auto* view = new DSPWidget;
        // Its parameters shown.
        view->findChild<QToolButton*>(QStringLiteral("toolButtonDSPParameters"))->setChecked(true);
        return std::unique_ptr<QWidget>(view);
    }
    auto* dock = new SelectionWidget;
    // The deferred window's fields open to input.
    dock->findChild<QRadioButton*>(QStringLiteral("differedTimeRadioButton"))->setChecked(true);
    return std::unique_ptr<QWidget>(dock);
}

} // namespace

class TestSecondTry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFieldTakesTheSecondTry_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("ending");
        for (const char* window : Windows)
            for (const char* locale : {"fr_FR", "de_DE", "C"})
                for (const char* ending : {"Return", "Tab", "click elsewhere"})
                    QTest::addRow("%s, %s, %s", window, locale, ending) << window << locale << ending;
    }

    void everyFieldTakesTheSecondTry()
    {
        QFETCH(QString, window);
        QFETCH(QString, locale);
        QFETCH(QString, ending);
        RowSettings settings(locale, QStringLiteral("fr"));
        std::unique_ptr<QWidget> shown = makeWindow(window);
        shown->show();
        QApplication::setActiveWindow(shown.get());
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        const int tried = TypedNumberCases::secondTryInEveryField(*shown, ending);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(tried > 0);
        QCOMPARE(RefusedFields::firstIn(shown.get()), QString());
    }
};

HALVOREN_TEST_MAIN(TestSecondTry)

#include "tst_secondtry.moc"

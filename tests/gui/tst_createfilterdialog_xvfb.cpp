#include "Screenshots.h"
#include "TestSetup.h"
#include "TypedNumberCases.h"

#include "dialogs/CreateFilterDialog.h"
#include "i18n/I18NManager.h"

#include <QGuiApplication>
#include <QAbstractSpinBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include <functional>

// The filter dialog on a real X server, under the French interface as the program starts it:
// its explanation shows whole, with and without the red line, and it opens at one size
// whatever an earlier opening showed. Its pictures are left in <build>/screenshots for
// review.
class TestCreateFilterDialogXvfb : public QObject
{
    Q_OBJECT

    // A label shows its whole text when it is as tall as its text needs at its width and
    // lies inside the dialog.
    static QString cutOff(const QDialog& dialog, const QString& name)
    {
        const auto* label = dialog.findChild<QLabel*>(name);
        if (!label->isVisible())
            return QString();
        const QRect inDialog(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        if (label->height() < label->heightForWidth(label->width()) || !dialog.rect().contains(inDialog))
            return QStringLiteral("%1: %2 px tall of %3, at %4 in a dialog of %5 x %6")
                .arg(name)
                .arg(label->height())
                .arg(label->heightForWidth(label->width()))
                .arg(inDialog.bottom())
                .arg(dialog.width())
                .arg(dialog.height());
        return QString();
    }

private slots:
    void initTestCase()
    {
        m_languages.initialize(QStringLiteral(HALVOREN_STAGE_DIR "/i18n"));
        m_languages.initializeCurrentLanguage(QStringLiteral("fr"));
    }

    void explanationShownWholeAtEveryOpening()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // Three openings in one session, as the filter action makes them: a valid low-pass,
        // then nodes whose current filter the dialog refuses at once, with messages of two
        // lengths.
        const QList<std::function<void(CreateFilterDialog&)>> openings = {
            [](CreateFilterDialog& dialog) { dialog.setNyquistFrequency(50.0); },
            [](CreateFilterDialog& dialog) {
                dialog.setFilterType(BandPass);
                dialog.setFMin(20.0);
                dialog.setFMax(10.0);
            },
            [](CreateFilterDialog& dialog) {
                dialog.setFMax(80.0);
                dialog.setNyquistFrequency(50.0);
            }};
        QSize first;
        for (int opening = 0; opening < openings.size(); ++opening) {
            CreateFilterDialog dialog;
            openings.at(opening)(dialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* error = dialog.findChild<QLabel*>(QStringLiteral("labelError"));
            QCOMPARE(error->isVisible(), opening > 0);
            if (opening == 0)
                first = dialog.size();
            QCOMPARE(dialog.width(), first.width());
            QTRY_COMPARE(cutOff(dialog, QStringLiteral("label")), QString());
            QCOMPARE(cutOff(dialog, QStringLiteral("labelError")), QString());
            // The French interface's mark and Qt's own buttons in French.
            QCOMPARE(dialog.findChild<QAbstractSpinBox*>(QStringLiteral("doubleSpinBoxFMin"))->text(),
                     opening == 1 ? QStringLiteral("20,00000") : QStringLiteral("0,00000"));
            if (QFile::exists(QStringLiteral(HALVOREN_STAGE_DIR "/i18n/qtbase_fr.qm")))
                QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
                         QStringLiteral("Annuler"));
            if (opening == 0) {
                QVERIFY(!Screenshots::save(dialog.grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                           QStringLiteral("filter-dialog"))
                             .isEmpty());
                // The red line appears under the operator's typing.
                dialog.setFMax(60.0);
                QCOMPARE(dialog.findChild<QAbstractSpinBox*>(QStringLiteral("doubleSpinBoxFMax"))->text(),
                         QStringLiteral("60,00000"));
                QVERIFY(error->isVisible());
                QTRY_COMPARE(cutOff(dialog, QStringLiteral("label")), QString());
                QCOMPARE(cutOff(dialog, QStringLiteral("labelError")), QString());
                QCOMPARE(dialog.width(), first.width());
                QVERIFY(!Screenshots::save(dialog.grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                           QStringLiteral("filter-dialog-error"))
                             .isEmpty());
            }
            // Put right, the dialog is back at the size it opened with.
            dialog.setFilterType(LowPass);
            dialog.setFMax(1.0);
            QVERIFY(!error->isVisible());
            QTRY_COMPARE(dialog.size(), first);
            QCOMPARE(cutOff(dialog, QStringLiteral("label")), QString());
        }
    }

    // Under a French locale the operator types 1.000 for the cut-off: thousands or decimals?
    // The red line names the text and OK waits; Return puts the former value back and says so
    // under the field.
    void ambiguousNumberIsNamedAndRefused()
    {
        TypedNumberCases::RowSettings french(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        CreateFilterDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        auto* field = dialog.findChild<QAbstractSpinBox*>(QStringLiteral("doubleSpinBoxFMax"));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("1.000"));
        auto* error = dialog.findChild<QLabel*>(QStringLiteral("labelError"));
        QVERIFY(error->isVisible());
        QVERIFY2(error->text().contains(QStringLiteral("« 1.000 » est ambigu")), qPrintable(error->text()));
        QVERIFY(!dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        QTRY_COMPARE(cutOff(dialog, QStringLiteral("labelError")), QString());
        QVERIFY(!Screenshots::save(dialog.grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("filter-dialog-ambiguous-number"))
                     .isEmpty());

        // Return neither takes a value nor accepts the dialog: the text stays, marked, and the
        // red line names the field; Escape takes the former value back.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(field->text(), QStringLiteral("1.000"));
        QCOMPARE(dialog.getFMax(), 1.0);
        QVERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(QStringLiteral("Échap reprend 1,00000.")), qPrintable(QToolTip::text()));
        QVERIFY(error->isVisible());
        QVERIFY2(error->text().startsWith(QStringLiteral("Fréquence de coupure haute [Hz] : « 1.000 »")),
                 qPrintable(error->text()));
        QTRY_COMPARE(cutOff(dialog, QStringLiteral("labelError")), QString());
        QVERIFY(!Screenshots::save(dialog.grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("filter-dialog-after-refusal"))
                     .isEmpty());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(field->text(), QStringLiteral("1,00000"));
        QVERIFY(!error->isVisible());
        QTRY_COMPARE(cutOff(dialog, QStringLiteral("label")), QString());
    }

private:
    I18NManager m_languages;
};

HALVOREN_TEST_MAIN(TestCreateFilterDialogXvfb)
#include "tst_createfilterdialog_xvfb.moc"

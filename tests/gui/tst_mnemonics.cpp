#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"

#include "calibration/ExecuteCalibrationDialog.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ConfigureRecordingDialog.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "dialogs/CreateFilterDialog.h"
#include "dialogs/GlobalSettingDialog.h"
#include "dialogs/SelectionPluginDialog.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationSelectionDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTranslator>

#include <functional>

namespace {

// The letter a text's "&" marks for Alt, upper-cased; none when it marks none ("&&" shows an
// ampersand).
QChar mnemonicOf(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return QChar();
}

// The texts of one place where Alt+letter acts (a window, or an open menu), gathered by
// letter: two texts on one letter are a clash, the second reached only by pressing again.
class MnemonicScope
{
public:
    explicit MnemonicScope(const QString& name) : m_name(name) {}

    void add(const QString& text)
    {
        const QChar letter = mnemonicOf(text);
        if (!letter.isNull())
            m_texts[letter] << text;
    }
    QStringList clashes() const
    {
        QStringList found;
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            if (it.value().size() > 1)
                found << QStringLiteral("%1: Alt+%2 on %3").arg(m_name, it.key(), it.value().join(QStringLiteral(", ")));
        return found;
    }

private:
    QString m_name;
    QMap<QChar, QStringList> m_texts;
};

// The texts whose "&" acts in the window itself: its buttons, the labels that lead to a field,
// group boxes and tabs.
void addWindowTexts(const QWidget& window, MnemonicScope& scope)
{
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        scope.add(button->text());
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy())
            scope.add(label->text());
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        scope.add(box->title());
    for (const QTabBar* tabs : window.findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            scope.add(tabs->tabText(i));
}

QStringList menuClashes(const QMenu& menu)
{
    MnemonicScope scope(QStringLiteral("menu \"%1\"").arg(menu.title()));
    QStringList found;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        scope.add(action->text());
        if (action->menu())
            found << menuClashes(*action->menu());
    }
    return found << scope.clashes();
}

QStringList dialogClashes(const QDialog& dialog)
{
    MnemonicScope scope(QStringLiteral("dialog %1 \"%2\"").arg(QLatin1String(dialog.metaObject()->className()),
                                                                dialog.windowTitle()));
    addWindowTexts(dialog, scope);
    return scope.clashes();
}

} // namespace

// Alt+letter opens one menu and presses one button: in each language, no two menus of the
// menu bar, no two entries of a menu and no two controls of a dialog share their letter.
class TestMnemonics : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private Q_SLOTS:
    void initTestCase() { m_program.reset(new ProgramFixture); }
    void cleanupTestCase() { m_program.reset(); }

    void noTwoPlacesShareALetter_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("menus");

        QTest::newRow("French") << QStringLiteral("fr")
                                << QStringList{QStringLiteral("&Fichier"), QStringLiteral("&Source de données"),
                                               QStringLiteral("&Visualisation"), QStringLiteral("&Calibration"),
                                               QStringLiteral("&Affichage"), QStringLiteral("?")};
        QTest::newRow("English") << QStringLiteral("en")
                                 << QStringList{QStringLiteral("&File"), QStringLiteral("&Data source"),
                                                QStringLiteral("Vi&sualization"), QStringLiteral("&Calibration"),
                                                QStringLiteral("&View"), QStringLiteral("?")};
    }

    void noTwoPlacesShareALetter()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, menus);

        // The program runs in French; the English file is laid over it, as a start in English
        // would load it.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(HALVOREN_STAGE_DIR "/i18n/halvoren-gui_%1.qm").arg(language)));
        QVERIFY(QCoreApplication::installTranslator(&translator));

        MainWindow* window = m_program->startWindow();
        QStringList titles;
        for (const QAction* action : window->menuBar()->actions())
            titles << action->text();
        QCOMPARE(titles, menus);

        MnemonicScope windowScope(QStringLiteral("main window"));
        for (const QString& title : qAsConst(titles))
            windowScope.add(title);
        addWindowTexts(*window, windowScope);
        QStringList clashes = windowScope.clashes();
        for (const QAction* action : window->menuBar()->actions())
            clashes << menuClashes(*action->menu());

        const QList<std::function<QDialog*()>> dialogs{
            [] { return new AboutDialog; },
            [] { return new GlobalSettingDialog; },
            [] { return new SelectionPluginDialog; },
            [] { return new ConnectionConfigurationPluginDialog; },
            [] { return new ConfigureRecordingDialog; },
            [] { return new ExecuteCalibrationDialog; },
            [] { return new ValidationSelectionDialog; },
            [] { return new CreateFilterDialog; },
        };
        for (const std::function<QDialog*()>& make : dialogs) {
            QScopedPointer<QDialog> dialog(make());
            clashes << dialogClashes(*dialog);
        }
        m_program->closeWindow();
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }
};

HALVOREN_GUI_TEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"

/*
 * Drives QuestionBoxes through real widgets, the way an operator would. Each call returns with its
 * box on screen; the test finds the box among the children of the widget it passed, answers it,
 * and gets the result through the callback, which writes to the test's locals by reference. Focus
 * can only be checked in an active window, so every test first shows a Window and stops if that
 * fails.
 */
#include "TestSetup.h"

#include "utils/qt/QuestionBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

// The operator's own choosers and boxes: a save chooser gives a name that does not end with
// one of the chosen filter's suffixes the first of them, a dot inside the name
// notwithstanding; and the keyboard's focus comes back to the control that opened a question
// once it is answered, even when the answer's work disabled that control meanwhile.
class TestQuestionBoxes : public QObject
{
    Q_OBJECT

    // A window of three buttons, the first focused, active.
    struct Window
    {
        // Declared first because the controls below take it as parent while they are constructed.
        // It deletes them with itself, so nothing else has to free the raw pointers.
        QWidget widget;
        QPushButton* opener = new QPushButton(QStringLiteral("Sauvegarder"), &widget);
        QPushButton* next = new QPushButton(QStringLiteral("Charger"), &widget);
        QLineEdit* elsewhere = new QLineEdit(&widget);

        // Reports failure by its result, since QVERIFY returns without a value and cannot be used
        // in a function returning bool. Callers wrap the call in QVERIFY.
        bool show()
        {
            auto* layout = new QVBoxLayout(&widget);
            layout->addWidget(opener);
            layout->addWidget(next);
            layout->addWidget(elsewhere);
            widget.show();
            QApplication::setActiveWindow(&widget);
            if (!QTest::qWaitForWindowActive(&widget))
                return false;
            // Comes after the activation: hasFocus() is true only for the application's focus
            // widget, which needs an active window.
            opener->setFocus();
            return opener->hasFocus();
        }
    };

    // Gives null both when there is no chooser and when there is one that is hidden, so one check
    // by the caller covers both.
    static QFileDialog* shownChooser(QWidget* parent)
    {
        QFileDialog* chooser = parent->findChild<QFileDialog*>();
        return chooser && chooser->isVisible() ? chooser : nullptr;
    }

private slots:
    // The selected text must match one entry of filters exactly, as it is looked up in the list
    // and compared with the chooser's own. An empty one leaves the chooser's filter alone.
    void aNameGetsTheChosenFiltersSuffix_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");

        const QString ini = QStringLiteral("Fichier ini (*.ini)");
        QTest::newRow("ini") << ini << ini << "config" << "config.ini";
        QTest::newRow("ini typed") << ini << ini << "config.ini" << "config.ini";
        // The suffix is matched without regard to case, and the name keeps the capitals typed.
        QTest::newRow("ini typed in capitals") << ini << ini << "CONFIG.INI" << "CONFIG.INI";
        QTest::newRow("another suffix typed") << ini << ini << "config.txt" << "config.txt.ini";
        QTest::newRow("a dot inside the name") << ini << ini << "station.SX" << "station.SX.ini";
        const QString text = QStringLiteral("Fichier texte (*.txt)");
        QTest::newRow("a version in the name") << text << text << "log.v2" << "log.v2.txt";
        // The final dot neither counts as a suffix nor is dropped, so adding ".txt" leaves two
        // dots.
        QTest::newRow("a name ending with a dot") << text << text << "log." << "log..txt";
        const QString images = QStringLiteral("Image PNG (*.png);;Image JPEG (*.jpg);;Document PDF (*.pdf)");
        QTest::newRow("first of several") << images << "Image PNG (*.png)" << "plot" << "plot.png";
        QTest::newRow("another chosen") << images << "Document PDF (*.pdf)" << "plot" << "plot.pdf";
        QTest::newRow("another chosen, dotted name") << images << "Document PDF (*.pdf)" << "plot.2026.12"
                                                     << "plot.2026.12.pdf";
        // Only the chosen filter counts: ".png" belongs to another entry of the list, so ".pdf" is
        // still added.
        QTest::newRow("suffix of a filter not chosen") << images << "Document PDF (*.pdf)" << "plot.png"
                                                       << "plot.png.pdf";
        const QString twoPatterns = QStringLiteral("Images (*.jpg *.jpeg)");
        QTest::newRow("one filter, two patterns") << twoPatterns << twoPatterns << "plot" << "plot.jpg";
        // Any pattern of the chosen filter is enough; the first, ".jpg", is added only when none
        // matches.
        QTest::newRow("one filter, its second pattern") << twoPatterns << twoPatterns << "plot.jpeg"
                                                        << "plot.jpeg";
        // The pattern "*" holds no suffix to add, so the dotted name stays as typed.
        QTest::newRow("any file") << "Tous les fichiers (*)" << "Tous les fichiers (*)" << "notes.v2" << "notes.v2";
        QTest::newRow("no filter") << "" << "" << "notes" << "notes";
        QTest::newRow("a device") << text << text << "/dev/null" << "/dev/null";
    }

    void aNameGetsTheChosenFiltersSuffix()
    {
        QFETCH(QString, filters);
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);

        QTemporaryDir folder;
        Window window;
        QVERIFY(window.show());
        QString path;
        bool answered = false;
        QuestionBoxes::file(window.opener, QStringLiteral("Sauvegarder"), folder.path(), filters,
                            QFileDialog::AcceptSave, QFileDialog::AnyFile,
                            [&](const QString& chosenPath, const QString&) {
                                path = chosenPath;
                                answered = true;
                            });
        QFileDialog* chooser = shownChooser(window.opener);
        QVERIFY(chooser);
        // The steps below look up child widgets by object name, which works only with Qt's own
        // dialog, not a native one.
        QVERIFY(chooser->testOption(QFileDialog::DontUseNativeDialog) || !chooser->findChildren<QLineEdit*>().isEmpty());
        if (!selected.isEmpty() && selected != chooser->selectedNameFilter()) {
            // As the operator picks it in the list.
            auto* list = chooser->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(list);
            // Stops one entry short so that the key press makes the last move: for the PDF filter
            // at index 2 it sets 1, and Down goes to 2. A key press emits activated(), which
            // setCurrentIndex() alone does not.
            list->setCurrentIndex(list->findText(selected) - 1);
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(chooser->selectedNameFilter(), selected);
        }
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(chooser, "accept");
        QTRY_VERIFY(answered);
        // filePath() puts "config.ini" under the folder but returns an absolute path unchanged, so
        // the device row expects plain "/dev/null".
        QCOMPARE(path, QDir(folder.path()).filePath(chosen));
    }

    // The focus comes back unless the operator has moved it. In the last row it was put elsewhere
    // while the opener was disabled, and enabling the opener must not pull it away.
    void theFocusComesBackToTheOpener_data()
    {
        QTest::addColumn<bool>("disabledByTheWork");
        QTest::addColumn<bool>("operatorMovesTheFocus");
        QTest::addColumn<bool>("comesBack");

        QTest::newRow("answered") << false << false << true;
        QTest::newRow("disabled by the work, then enabled") << true << false << true;
        QTest::newRow("the operator went elsewhere meanwhile") << true << true << false;
    }

    void theFocusComesBackToTheOpener()
    {
        QFETCH(bool, disabledByTheWork);
        QFETCH(bool, operatorMovesTheFocus);
        QFETCH(bool, comesBack);

        Window window;
        QVERIFY(window.show());
        bool answered = false;
        // The call is given the window, not the button, so the opener is known only by having the
        // focus at this moment.
        QuestionBoxes::message(&window.widget, QMessageBox::Question, QStringLiteral("Sauvegarder"),
                               QStringLiteral("Remplacer ?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                               [&](QMessageBox::StandardButton) {
                                   answered = true;
                                   // The work the answer starts holds its button.
                                   if (disabledByTheWork)
                                       window.opener->setEnabled(false);
                               });
        auto* box = window.widget.findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isActiveWindow());
        QTest::keyClick(box, Qt::Key_Return);
        // Checked without waiting: Return presses the default button, Yes, and the callback has
        // run by the time keyClick() returns.
        QVERIFY(answered);
        // As the desktop does once the box is gone.
        QApplication::setActiveWindow(&window.widget);
        if (disabledByTheWork) {
            // A disabled widget cannot keep the focus, so it can come back only after the
            // setEnabled(true) below.
            QVERIFY(!window.opener->hasFocus());
            if (operatorMovesTheFocus)
                window.elsewhere->setFocus(Qt::TabFocusReason);
            window.opener->setEnabled(true);
        }
        // Lets any queued focus change run before the final state is compared.
        QCoreApplication::processEvents();
        QCOMPARE(window.opener->hasFocus(), comesBack);
        QCOMPARE(window.elsewhere->hasFocus(), operatorMovesTheFocus);
    }

    // The opener gone with the answer's work: nothing to give the focus to, nothing broken.
    void anOpenerGoneWithTheAnswer()
    {
        Window window;
        QVERIFY(window.show());
        // Becomes null when the button is deleted, whereas window.opener would dangle; after the
        // answer only this pointer may be tested.
        QPointer<QPushButton> opener = window.opener;
        QuestionBoxes::message(&window.widget, QMessageBox::Information, QStringLiteral("Sauvegarder"),
                               QStringLiteral("Fait."), QMessageBox::Ok, QMessageBox::NoButton,
                               [&](QMessageBox::StandardButton) { delete opener.data(); });
        auto* box = window.widget.findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isActiveWindow());
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!opener);
        QApplication::setActiveWindow(&window.widget);
        // Either remaining control will do; the check is that the window still has a focused one
        // after the opener's deletion.
        QVERIFY(window.next->hasFocus() || window.elsewhere->hasFocus());
    }
};

HALVOREN_TEST_MAIN(TestQuestionBoxes)

#include "tst_questionboxes.moc"

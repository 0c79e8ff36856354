/*
 * Message boxes and file choosers are opened without blocking the caller. message() and file()
 * build the dialog and pass it to dialog(), which shows it through ShownQuestions; the answer
 * arrives later through the callback. Afterwards the focus is given back and the dialog deleted.
 */
#include "utils/qt/QuestionBoxes.h"

#include "utils/qt/FilterSuffix.h"
#include "utils/qt/FocusReturn.h"
#include "utils/qt/ShownQuestions.h"

void QuestionBoxes::message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                            std::function<void(QMessageBox::StandardButton)> answered)
{
    auto* box = new QMessageBox(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    // The raw pointer stays usable in the callback, as dialog() schedules the deletion only after
    // it.
    dialog(box, [box, answered](int) {
        if (!answered)
            return;
        // The button clicked; none when the box was closed by other means than its buttons.
        QAbstractButton* clicked = box->clickedButton();
        answered(clicked ? box->standardButton(clicked) : QMessageBox::NoButton);
    });
}

void QuestionBoxes::file(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QFileDialog::AcceptMode mode, QFileDialog::FileMode kind,
                         std::function<void(const QString&, const QString&)> chosen)
{
    auto* chooser = new QFileDialog(parent, caption, folder, filter);
    chooser->setAcceptMode(mode);
    chooser->setFileMode(kind);
    if (kind == QFileDialog::Directory)
        chooser->setOption(QFileDialog::ShowDirsOnly);
    // The chooser does not ask about existing files, and a saved path may still gain a suffix
    // after it closes, so an overwrite check belongs to the callback.
    chooser->setOption(QFileDialog::DontConfirmOverwrite);
    dialog(chooser, [chooser, chosen, mode](int result) {
        const QString filter = chooser->selectedNameFilter();
        // Cancelling gives an empty path here, and the callback is still called. It must hold a
        // function, as it is not tested first.
        QString path = result == QDialog::Accepted ? chooser->selectedFiles().value(0) : QString();
        // Qt's own default suffix skips any name with a dot in it ("log.v2").
        if (mode == QFileDialog::AcceptSave)
            path = FilterSuffix::completed(path, filter);
        chosen(path, filter);
    });
}

void QuestionBoxes::dialog(QDialog* dialog, std::function<void(int)> answered)
{
    // Taken before the question is shown, which moves the focus. The QPointer turns null if that
    // widget is destroyed meanwhile.
    const QPointer<QWidget> opener = FocusReturn::opener(dialog->parentWidget());
    // A question over a window goes with it, unanswered.
    ShownQuestions::instance().show(dialog, [dialog, answered, opener](int result) {
        if (answered)
            answered(result);
        FocusReturn::giveBack(opener);
        // Deferred because this runs inside the dialog's own finished() signal.
        dialog->deleteLater();
    });
}

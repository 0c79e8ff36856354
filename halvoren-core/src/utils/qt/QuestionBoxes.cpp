#include "utils/qt/QuestionBoxes.h"

#include "utils/qt/FocusReturn.h"
#include "utils/qt/ShownQuestions.h"

#include <QRegularExpression>

namespace {

// The one suffix a filter names ("Fichier ini (*.ini)" names "ini"); none for a filter of
// several patterns or of any name.
QString suffixNamedBy(const QString& filter)
{
    static const QRegularExpression onePattern(QStringLiteral("^[^(]*\\(\\s*\\*\\.([^\\s*?()\\[\\]]+)\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = onePattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

void QuestionBoxes::message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                            std::function<void(QMessageBox::StandardButton)> answered)
{
    auto* box = new QMessageBox(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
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
    chooser->setOption(QFileDialog::DontConfirmOverwrite);
    if (mode == QFileDialog::AcceptSave) {
        // A name typed without its suffix gets the one of the filter it was typed under.
        chooser->setDefaultSuffix(suffixNamedBy(chooser->selectedNameFilter()));
        QObject::connect(chooser, &QFileDialog::filterSelected, chooser, [chooser](const QString& selected) {
            chooser->setDefaultSuffix(suffixNamedBy(selected));
        });
    }
    dialog(chooser, [chooser, chosen](int result) {
        const QStringList paths = chooser->selectedFiles();
        chosen(result == QDialog::Accepted ? paths.value(0) : QString(), chooser->selectedNameFilter());
    });
}

void QuestionBoxes::dialog(QDialog* dialog, std::function<void(int)> answered)
{
    const QPointer<QWidget> opener = FocusReturn::opener(dialog->parentWidget());
    // A question over a window goes with it, unanswered.
    ShownQuestions::instance().show(dialog, [dialog, answered, opener](int result) {
        if (answered)
            answered(result);
        FocusReturn::giveBack(opener);
        dialog->deleteLater();
    });
}

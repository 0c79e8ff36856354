/*
 * Lets a dialog close as accepted only when the subclass's inputError() is empty. A subclass calls
 * tellRefusalsIn() before anything runs checkInput(), which uses both stored pointers.
 */
#include "dialogs/CheckedInputDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

void CheckedInputDialog::done(int result)
{
    // Asked afresh, so input changed without a checkInput() call is still caught.
    if (result == Accepted && !inputError().isEmpty()) {
        checkInput();
        return;
    }
    QDialog::done(result);
}

void CheckedInputDialog::checkInput()
{
    const QString error = inputError();
    m_errorLine->setText(error);
    m_errorLine->setVisible(!error.isEmpty());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(error.isEmpty());
}

void CheckedInputDialog::tellRefusalsIn(QLabel* errorLine, QDialogButtonBox* buttons)
{
    m_errorLine = errorLine;
    m_buttons = buttons;
}

#ifndef CHECKEDINPUTDIALOG_H
#define CHECKEDINPUTDIALOG_H

#include <QDialog>

class QDialogButtonBox;
class QLabel;

// A dialog whose OK takes only input it can use: while its fields hold none (a text an
// editor refused, a value its rules refuse), the red line says why and OK is held back;
// OK, clicked or by Return, asks once more. Cancel always leaves.
class CheckedInputDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    void done(int result) override;

public Q_SLOTS:
    // Tells why the input is refused, or nothing, and holds OK back or lets it go.
    void checkInput();

protected:
    // Where the refusal is told: the red line and the dialog's buttons.
    void tellRefusalsIn(QLabel* errorLine, QDialogButtonBox* buttons);
    // Why OK cannot take the input; empty when it can.
    virtual QString inputError() const = 0;

private:
    QLabel* m_errorLine = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

#endif // CHECKEDINPUTDIALOG_H

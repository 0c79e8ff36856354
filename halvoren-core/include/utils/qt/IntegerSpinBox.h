#ifndef HALVOREN_INTEGERSPINBOX_H
#define HALVOREN_INTEGERSPINBOX_H

#include "HalvorenCoreExport.h"
#include "utils/qt/TypedNumberReader.h"
#include <QSpinBox>

// An integer spin box that reads what the operator types through TypedNumberReader, as
// DecimalSpinBox does: a decimal, whichever its mark, is refused rather than cut or run
// together; a text it cannot take is refused with a word when typing ends.
class HALVOREN_CORE_EXPORT IntegerSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit IntegerSpinBox(QWidget* parent = nullptr);

    // Why the current text is not taken; empty when it is.
    QString refusal() const;

    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;

private:
    TypedNumberReader::Reading reading(const QString& text) const;
};

#endif // HALVOREN_INTEGERSPINBOX_H

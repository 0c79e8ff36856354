#ifndef HALVOREN_DECIMALSPINBOX_H
#define HALVOREN_DECIMALSPINBOX_H

#include "HalvorenCoreExport.h"
#include "utils/qt/TypedNumberReader.h"
#include <QDoubleSpinBox>

// A decimal spin box that reads what the operator types through TypedNumberReader: either
// decimal mark, thousands by three, scientific notation, never more decimals than it shows.
// A text it cannot take is refused with a word when typing ends (NumberEditorGuard).
class HALVOREN_CORE_EXPORT DecimalSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    // Why the current text is not taken; empty when it is.
    QString refusal() const;

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;

private:
    TypedNumberReader::Reading reading(const QString& text) const;
};

#endif // HALVOREN_DECIMALSPINBOX_H

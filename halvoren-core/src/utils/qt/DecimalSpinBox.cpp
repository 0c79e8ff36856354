#include "utils/qt/DecimalSpinBox.h"

#include "utils/qt/NumberEditorGuard.h"

#include <QLineEdit>

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    new NumberEditorGuard(this, [this] { return refusal(); });
}

QString DecimalSpinBox::refusal() const
{
    return reading(lineEdit()->text()).refusal;
}

QValidator::State DecimalSpinBox::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    return reading(input).state;
}

double DecimalSpinBox::valueFromText(const QString& text) const
{
    const TypedNumberReader::Reading typed = reading(text);
    return typed.state == QValidator::Acceptable ? typed.value : value();
}

void DecimalSpinBox::fixup(QString& input) const
{
    // The base class drops the locale's thousands separator, which turns "0.5" into 5 where
    // the point groups thousands: a text that is not taken stays as typed, and is refused.
    Q_UNUSED(input)
}

TypedNumberReader::Reading DecimalSpinBox::reading(const QString& text) const
{
    TypedNumberReader reader(locale());
    reader.setRange(minimum(), maximum());
    reader.setDecimals(decimals());
    return reader.read(TypedNumberReader::withoutAffixes(text, prefix(), suffix()));
}

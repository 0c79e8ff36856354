/*
 * Spin box for whole numbers that reads typed text with TypedNumberReader instead of Qt's own
 * parsing. validate(), valueFromText() and refusal() all go through reading(), so they judge a
 * text by the same rules.
 */
#include "utils/qt/IntegerSpinBox.h"

#include "utils/qt/NumberEditorGuard.h"

#include <QLineEdit>

IntegerSpinBox::IntegerSpinBox(QWidget* parent) : QSpinBox(parent)
{
    new NumberEditorGuard(this, [this] { return refusal(); });
}

QString IntegerSpinBox::refusal() const
{
    return reading(lineEdit()->text()).refusal;
}

QValidator::State IntegerSpinBox::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    return reading(input).state;
}

int IntegerSpinBox::valueFromText(const QString& text) const
{
    const TypedNumberReader::Reading typed = reading(text);
    // Text that is not acceptable, such as a half-typed number, yields the current value.
    return typed.state == QValidator::Acceptable ? int(typed.value) : value();
}

void IntegerSpinBox::fixup(QString& input) const
{
    // As in DecimalSpinBox: a text that is not taken stays as typed, and is refused.
    Q_UNUSED(input)
}

TypedNumberReader::Reading IntegerSpinBox::reading(const QString& text) const
{
    // Built anew for each text, so changes of locale or range apply at once.
    TypedNumberReader reader(locale());
    reader.setIntegersOnly(true);
    reader.setRange(minimum(), maximum());
    return reader.read(TypedNumberReader::withoutAffixes(text, prefix(), suffix()));
}

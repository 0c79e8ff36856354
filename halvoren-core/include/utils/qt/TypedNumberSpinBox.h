#ifndef HALVOREN_TYPEDNUMBERSPINBOX_H
#define HALVOREN_TYPEDNUMBERSPINBOX_H

#include "utils/qt/OperatorLocale.h"
#include "utils/qt/TypedTextGuard.h"
#include "utils/qt/TypedNumberReader.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <type_traits>
#include <utility>

// A spin box that reads what the operator types through TypedNumberReader: either decimal
// mark, thousands by three, scientific notation; a whole-number box takes no decimal, a
// decimal box never more decimals than it shows. A text it refuses stays in the field,
// marked, until it is mended or Escape takes the former value back (TypedTextGuard), and
// a step starts from the text as read, never from a text refused. The value changes when
// the typing ends.
template <class Base>
class TypedNumberSpinBox : public Base
{
    static_assert(std::is_same<Base, QSpinBox>::value || std::is_same<Base, QDoubleSpinBox>::value,
                  "a typed number spin box stands over QSpinBox or QDoubleSpinBox");
    static constexpr bool Whole = std::is_same<Base, QSpinBox>::value;
    using Value = decltype(std::declval<const Base&>().value());

public:
    explicit TypedNumberSpinBox(QWidget* parent = nullptr)
        : Base(parent),
          m_guard(new TypedTextGuard(this, [this] { return refusal(); }))
    {
        // The value follows the text when the typing ends, never a part of it ("1" of
        // "1.5"): while a refused text stands, the box holds the value it held before.
        this->setKeyboardTracking(false);
        // Shown and read with the mark of the interface's language.
        this->setLocale(OperatorLocale::current());
    }

    // The guard reads the text through this class: it goes before this part of the box does.
    ~TypedNumberSpinBox() override { delete m_guard; }

    // The field's unit where it shows none beside the number (a label or the cell says it): a
    // number pasted with it is that number. A suffix is the unit otherwise.
    void setUnit(const QString& unit) { m_unit = unit; }

    // Why the current text is not taken; empty when it is.
    QString refusal() const { return reading(this->lineEdit()->text()).refusal; }

    // The value the text shows, as typed so far: the box takes it only when the typing ends,
    // and whoever judges the field while it is typed (a dialog's OK) reads this. The value
    // held while the text is refused.
    Value shownValue() const { return valueFromText(this->text()); }

    QValidator::State validate(QString& input, int& pos) const override
    {
        Q_UNUSED(pos)
        return reading(input).state;
    }

    Value valueFromText(const QString& text) const override
    {
        const TypedNumberReader::Reading typed = reading(text);
        return typed.state == QValidator::Acceptable ? Value(typed.value) : this->value();
    }

    // The base class drops the locale's thousands separator, which turns "0.5" into 5 where
    // the point groups thousands: a text that is not taken stays as typed, and is refused.
    void fixup(QString& input) const override { Q_UNUSED(input) }

    void stepBy(int steps) override
    {
        if (!m_guard->keepsRefusedText())
            Base::stepBy(steps);
    }

private:
    TypedNumberReader::Reading reading(const QString& text) const
    {
        TypedNumberReader reader(this->locale());
        reader.setIntegersOnly(Whole);
        reader.setRange(this->minimum(), this->maximum());
        reader.setUnit(this->suffix().trimmed().isEmpty() ? m_unit : this->suffix());
        if constexpr (!Whole)
            reader.setDecimals(this->decimals());
        return reader.read(TypedNumberReader::withoutAffixes(text, this->prefix(), this->suffix()));
    }

    TypedTextGuard* m_guard;
    QString m_unit;
};

using DecimalSpinBox = TypedNumberSpinBox<QDoubleSpinBox>;
using IntegerSpinBox = TypedNumberSpinBox<QSpinBox>;

#endif // HALVOREN_TYPEDNUMBERSPINBOX_H

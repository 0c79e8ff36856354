#ifndef HALVOREN_TYPEDDATETIMEFIELD_H
#define HALVOREN_TYPEDDATETIMEFIELD_H

#include "utils/qt/TypedDateTimeReader.h"
#include "utils/qt/TypedTextGuard.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include <type_traits>

// A date, time or duration field that reads what the operator types as a whole, in the
// field's format with four-digit years (TypedDateTimeReader), as the number fields do: the
// value typed, or the text kept, marked and refused with a word until it is mended or
// Escape takes the former value back (TypedTextGuard). The value changes when the typing
// ends; a step starts from the date as typed, in the section under the cursor.
template <class Base>
class TypedDateTimeField : public Base
{
    static_assert(std::is_base_of<QDateTimeEdit, Base>::value, "a typed date field stands over a QDateTimeEdit");

public:
    explicit TypedDateTimeField(QWidget* parent = nullptr)
        : Base(parent),
          m_guard(new TypedTextGuard(this, [this] { return refusal(); }))
    {
        this->setKeyboardTracking(false);
        this->setDisplayFormat(TypedDateTimeReader::withFourDigitYears(this->displayFormat()));
        // The base class follows the cursor section by section, and puts the former value
        // back when the text under it is not yet a whole date: the text is the operator's.
        QObject::disconnect(this->lineEdit(), SIGNAL(cursorPositionChanged(int, int)), this,
                            SLOT(_q_editorCursorPositionChanged(int, int)));
    }

    // The guard reads the text through this class: it goes before this part of the field does.
    ~TypedDateTimeField() override { delete m_guard; }

    // Why the current text is not taken; empty when it is.
    QString refusal() const { return TypedDateTimeReader::read(*this, this->lineEdit()->text()).refusal; }

    QValidator::State validate(QString& input, int& pos) const override
    {
        Q_UNUSED(pos)
        return TypedDateTimeReader::read(*this, input).state;
    }

    // A text that is not taken stays as typed, and is refused.
    void fixup(QString& input) const override { Q_UNUSED(input) }

    void stepBy(int steps) override
    {
        if (m_guard->keepsRefusedText())
            return;
        const int cursor = this->lineEdit()->cursorPosition();
        const QString text = this->lineEdit()->text();
        if (this->specialValueText().isEmpty() || text != this->specialValueText()) {
            // The text as typed, shown in the field's format, with the section under the cursor.
            this->setDateTime(TypedDateTimeReader::read(*this, text).value);
            // The base class's parser places its sections on the text now shown.
            Base::dateTimeFromText(this->text());
            this->setCurrentSectionIndex(sectionHolding(cursor));
        }
        Base::stepBy(steps);
    }

protected:
    QDateTime dateTimeFromText(const QString& text) const override
    {
        const TypedDateTimeReader::Reading typed = TypedDateTimeReader::read(*this, text);
        return typed.value.isValid() ? typed.value : this->dateTime();
    }

    // Every key goes to the text as typed: the base class would take a digit into the
    // section shown and a separator as a move to the next one, building a date nobody typed.
    void keyPressEvent(QKeyEvent* event) override { QAbstractSpinBox::keyPressEvent(event); }

    // Tab leaves the field, as it leaves a number field, rather than walking its sections.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    // The base class would put the value's text back over a text it refused.
    void focusInEvent(QFocusEvent* event) override { QAbstractSpinBox::focusInEvent(event); }

private:
    // The section of the text that holds `position`, or the first.
    int sectionHolding(int position)
    {
        int found = 0;
        for (int index = 0; index < this->sectionCount(); ++index) {
            this->setSelectedSection(this->sectionAt(index));
            const int start = this->lineEdit()->selectionStart();
            if (start >= 0 && position >= start && position <= start + this->lineEdit()->selectedText().size())
                found = index;
        }
        this->lineEdit()->setCursorPosition(position);
        return found;
    }

    TypedTextGuard* m_guard;
};

using DateTimeField = TypedDateTimeField<QDateTimeEdit>;
using TimeField = TypedDateTimeField<QTimeEdit>;

#endif // HALVOREN_TYPEDDATETIMEFIELD_H

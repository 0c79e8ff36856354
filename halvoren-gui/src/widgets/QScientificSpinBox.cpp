#include "widgets/QScientificSpinBox.h"

#include "utils/qt/OperatorLocale.h"
#include "utils/qt/TypedTextGuard.h"
#include "utils/qt/TypedNumberReader.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <limits>

class QScientificSpinBoxPrivate : public QObject
{
public:
    explicit QScientificSpinBoxPrivate(QObject* parent) : QObject(parent) {}

    double value = 0.0;
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    int decimals = 6;
    TypedTextGuard* guard = nullptr;

    TypedNumberReader::Reading read(const QString& text, const QLocale& locale) const
    {
        TypedNumberReader reader(locale);
        reader.setRange(min, max);
        return reader.read(text);
    }
};

QScientificSpinBox::QScientificSpinBox(QWidget* parent)
    : QAbstractSpinBox(parent), m_p(new QScientificSpinBoxPrivate(this))
{
    // The spin box's own signal: it keeps Return from its line edit, and covers focus-out too.
    connect(this, &QAbstractSpinBox::editingFinished, this, &QScientificSpinBox::onEditingFinished);
    // Shown with the mark of the interface's language, as every number the operator reads;
    // either mark is read back (the reader decides).
    setLocale(OperatorLocale::current());
    m_p->guard = new TypedTextGuard(this, [this] { return refusal(); });
}

QScientificSpinBox::~QScientificSpinBox()
{
    // The guard reads the text through this class: it goes before this part of the box does.
    delete m_p->guard;
}

double QScientificSpinBox::minimum() const
{
    return m_p->min;
}

void QScientificSpinBox::setMinimum(double minimum)
{
    m_p->min = minimum;
}

double QScientificSpinBox::maximum() const
{
    return m_p->max;
}

void QScientificSpinBox::setMaximum(double maximum)
{
    m_p->max = maximum;
}

int QScientificSpinBox::decimals() const
{
    return m_p->decimals;
}

void QScientificSpinBox::setDecimals(int decimals)
{
    m_p->decimals = decimals;
}

double QScientificSpinBox::value() const
{
    // A text that is not taken leaves the last value, never a zero nobody typed.
    const TypedNumberReader::Reading typed = m_p->read(lineEdit()->text(), locale());
    return typed.state == QValidator::Acceptable ? typed.value : m_p->value;
}

QString QScientificSpinBox::refusal() const
{
    return m_p->read(lineEdit()->text(), locale()).refusal;
}

void QScientificSpinBox::setValue(const double& value)
{
    if (value < m_p->min || value > m_p->max)
        return;
    lineEdit()->setText(textFromValue(value));
    if (value != m_p->value) {
        m_p->value = value;
        emit valueChanged(value);
    }
}

double QScientificSpinBox::valueFromText(const QString& text) const
{
    const TypedNumberReader::Reading typed = m_p->read(text, locale());
    return typed.state == QValidator::Acceptable ? typed.value : 0.0;
}

QString QScientificSpinBox::textFromValue(double value) const
{
    QLocale shown = locale();
    // An exponent of at least two digits with its sign (1.000000e+00).
    shown.setNumberOptions(shown.numberOptions() & ~QLocale::OmitLeadingZeroInExponent);
    return shown.toString(value, 'e', m_p->decimals);
}

void QScientificSpinBox::onEditingFinished()
{
    // A refused text stays as typed (the guard marks it); a text taken is shown as the value.
    if (refusal().isEmpty())
        setValue(value());
}

QSize QScientificSpinBox::sizeHint() const
{
    // As wide as the widest value it shows: a long text typed scrolls, and never widens it.
    QSize size = lineEdit()->sizeHint();
    const QString widest = textFromValue(-std::numeric_limits<double>::max());
    size.setWidth(QFontMetrics(font()).horizontalAdvance(widest) + 35);
    return size;
}

QValidator::State QScientificSpinBox::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    input.replace(QLatin1Char('E'), QLatin1Char('e'));
    return m_p->read(input, locale()).state;
}

void QScientificSpinBox::fixup(QString& input) const
{
    // A text that is not taken stays as typed, to be refused with a word.
    Q_UNUSED(input)
}

void QScientificSpinBox::stepBy(int steps)
{
    if (steps == 0 || m_p->guard->keepsRefusedText())
        return;
    // The step starts from the text as read, in the value's own notation (1 000 is 1e+03).
    const QString shown = QLocale::c().toString(value(), 'e', m_p->decimals);
    const int e = shown.indexOf(QLatin1Char('e'));
    int exponent = shown.mid(e + 1).toInt();
    const double mantissa = QLocale::c().toDouble(shown.left(e));
    double integral = 0.0;
    const double fractional = std::modf(mantissa, &integral);
    const bool negative = mantissa < 0.0;
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0) {
            if (integral >= 9) {
                integral = 1;
                ++exponent;
            } else if (integral >= -1 && negative) {
                integral = -9;
                --exponent;
            } else {
                integral += 1;
            }
        } else {
            if (integral <= -9) {
                integral = -1;
                ++exponent;
            } else if (integral <= 1 && !negative) {
                integral = 9;
                --exponent;
            } else {
                integral -= 1;
            }
        }
    }
    const double stepped = (integral + fractional) * std::pow(10.0, exponent);
    setValue(qBound(m_p->min, stepped, m_p->max));
}

QAbstractSpinBox::StepEnabled QScientificSpinBox::stepEnabled() const
{
    if (wrapping())
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    const double current = value();
    if (m_p->max > current)
        enabled |= StepUpEnabled;
    if (current > m_p->min)
        enabled |= StepDownEnabled;
    return enabled;
}

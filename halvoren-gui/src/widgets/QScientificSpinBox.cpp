#include "widgets/QScientificSpinBox.h"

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
};

namespace {

// Whether one piece of text reads as a number, or may still become one while typed.
QValidator::State checkNumber(QString piece, bool asDouble, QChar decimalPoint)
{
    piece = piece.trimmed();
    bool ok = false;
    if (asDouble)
        QLocale::c().toDouble(piece, &ok);
    else
        piece.toInt(&ok, 10);
    if (ok)
        return QValidator::Acceptable;
    const bool sign = piece.startsWith(QLatin1Char('+')) || piece.startsWith(QLatin1Char('-'));
    switch (piece.size()) {
    case 0:
        return QValidator::Intermediate;
    case 1:
        return sign || (asDouble && piece.at(0) == decimalPoint) ? QValidator::Intermediate : QValidator::Invalid;
    case 2:
        return asDouble && sign && piece.at(1) == decimalPoint ? QValidator::Intermediate : QValidator::Invalid;
    default:
        return QValidator::Invalid;
    }
}

} // namespace

QScientificSpinBox::QScientificSpinBox(QWidget* parent)
    : QAbstractSpinBox(parent), m_p(new QScientificSpinBoxPrivate(this))
{
    // The spin box's own signal: it keeps Return from its line edit, and covers focus-out too.
    connect(this, &QAbstractSpinBox::editingFinished, this, &QScientificSpinBox::onEditingFinished);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

QScientificSpinBox::~QScientificSpinBox() = default;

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
    return valueFromText(lineEdit()->text());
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
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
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
    setValue(value());
}

QSize QScientificSpinBox::sizeHint() const
{
    QSize size = lineEdit()->sizeHint();
    const QString text = lineEdit()->text().isEmpty() ? textFromValue(0.0) : lineEdit()->text();
    size.setWidth(QFontMetrics(font()).horizontalAdvance(text) + 35);
    return size;
}

QValidator::State QScientificSpinBox::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    const QChar point = locale().decimalPoint();
    const QValidator::State whole = checkNumber(input, true, point);
    if (whole != QValidator::Invalid)
        return whole;
    input.replace(QLatin1Char('E'), QLatin1Char('e'));
    const QStringList parts = input.split(QLatin1Char('e'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return QValidator::Invalid;
    const QValidator::State mantissa = checkNumber(parts.at(0), true, point);
    const QValidator::State exponent = checkNumber(parts.at(1), false, point);
    if (mantissa == QValidator::Acceptable && exponent == QValidator::Acceptable)
        return QValidator::Acceptable;
    if (mantissa != QValidator::Invalid && exponent != QValidator::Invalid)
        return QValidator::Intermediate;
    return QValidator::Invalid;
}

void QScientificSpinBox::fixup(QString& input) const
{
    input.replace(QLatin1Char('.'), locale().decimalPoint());
}

void QScientificSpinBox::stepBy(int steps)
{
    if (steps == 0)
        return;
    QString text = lineEdit()->text();
    text.replace(QLatin1Char('E'), QLatin1Char('e'));
    int exponent = 1;
    QString mantissaText = text;
    const int e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        bool ok = false;
        exponent = text.mid(e + 1).toInt(&ok);
        if (!ok)
            exponent = 0;
        mantissaText = text.left(e);
    }
    bool ok = false;
    double mantissa = QLocale::c().toDouble(mantissaText.trimmed(), &ok);
    if (!ok)
        mantissa = 0.0;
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

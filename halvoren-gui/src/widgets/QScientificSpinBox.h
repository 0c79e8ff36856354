#ifndef QSCIENTIFICSPINBOX_H
#define QSCIENTIFICSPINBOX_H

#include <QAbstractSpinBox>

class QScientificSpinBoxPrivate;

// A spin box for a double of any magnitude, shown and typed in scientific notation
// (1.000000e+00). A step moves the mantissa's leading digit and rolls over into the
// exponent, so a few steps cover several decades. The text is the source of truth.
class QScientificSpinBox : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    explicit QScientificSpinBox(QWidget* parent = nullptr);
    ~QScientificSpinBox() override;

    double minimum() const;
    void setMinimum(double minimum);
    double maximum() const;
    void setMaximum(double maximum);
    int decimals() const;
    void setDecimals(int decimals);

    double value() const;
    // Why the current text is not taken (either decimal mark is read); empty when it is.
    QString refusal() const;

    QSize sizeHint() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

    virtual double valueFromText(const QString& text) const;
    virtual QString textFromValue(double value) const;

public Q_SLOTS:
    void setValue(const double& value);

Q_SIGNALS:
    void valueChanged(double value);

protected:
    StepEnabled stepEnabled() const override;

protected Q_SLOTS:
    virtual void onEditingFinished();

private:
    QScientificSpinBoxPrivate* m_p;
};

#endif // QSCIENTIFICSPINBOX_H

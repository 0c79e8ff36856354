#ifndef CUSTOMLABEL_H
#define CUSTOMLABEL_H

#include <QScopedPointer>
#include <QLabel>

class CustomLabelPrivate;

// The title of a dock's title bar; draws its text downwards when the bar stands
// vertically in a side minimization area.
class CustomLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CustomLabel(QWidget* parent = nullptr);
    ~CustomLabel() override;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QScopedPointer<CustomLabelPrivate> d;
};

#endif // CUSTOMLABEL_H

#ifndef ELIDINGLABEL_H
#define ELIDINGLABEL_H

#include <QLabel>

// A one-line label that asks for its whole text's width but lets its container give it
// less: what does not fit is left out in the middle of the line, the text itself kept
// whole. It never widens the window it sits in.
class ElidingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif // ELIDINGLABEL_H

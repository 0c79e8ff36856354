#ifndef CUSTOMTITLEBAR_H
#define CUSTOMTITLEBAR_H

#include <QScopedPointer>
#include <QWidget>

class QAbstractButton;
class CustomTitleBarPrivate;

// A dock's title bar, on the dock itself or standing for a minimized dock in a
// minimization area: a title and up to five small buttons, each named after what it does
// to the dock of that title. The owner hides the buttons that do not apply and reacts to
// their signals.
class CustomTitleBar : public QWidget
{
    Q_OBJECT
public:
    enum ButtonId { ExpandButton = 0, CollapseButton = 1, DockButton = 2, UndockButton = 3, CloseButton = 4 };
    Q_ENUM(ButtonId)

    // Pixels of each side of a button.
    static const int ButtonSide = 16;

    explicit CustomTitleBar(QWidget* parent = nullptr);
    ~CustomTitleBar() override;

    void setButtonVisible(CustomTitleBar::ButtonId id, bool visible);
    // The button of that identifier, for the owner and for tests.
    QAbstractButton* button(CustomTitleBar::ButtonId id) const;
    void setOrientation(Qt::Orientation orientation);
    QString title() const;

public Q_SLOTS:
    void setTitle(QString title);

Q_SIGNALS:
    void collapseButtonClicked();
    void expandButtonClicked();
    void dockButtonClicked();
    void undockButtonClicked();
    void closeButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QScopedPointer<CustomTitleBarPrivate> d;
};

#endif // CUSTOMTITLEBAR_H

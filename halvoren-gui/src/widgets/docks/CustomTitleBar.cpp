#include "CustomTitleBar.h"

#include "CustomLabel.h"

#include <QBoxLayout>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>

class CustomTitleBarPrivate
{
public:
    explicit CustomTitleBarPrivate(CustomTitleBar* bar)
        : q(bar)
    {
    }

    QAbstractButton* createButton(CustomTitleBar::ButtonId id, const QString& iconPath)
    {
        auto* button = new QPushButton(q);
        button->setFlat(true);
        button->setFixedSize(10, 10);
        button->setIcon(QIcon(iconPath));
        button->setIconSize(QSize(10, 10));
        // Reached by Tab as a tool bar's buttons are (a folded dock opens again from the
        // keyboard); a click leaves the focus where the operator works.
        button->setFocusPolicy(Qt::TabFocus);
        m_buttons.insert(id, button);
        return button;
    }

    QAbstractButton* getButton(CustomTitleBar::ButtonId id) const
    {
        return m_buttons.value(id, nullptr);
    }

    CustomTitleBar* q;
    CustomLabel* m_titleLabel = nullptr;
    QMap<CustomTitleBar::ButtonId, QAbstractButton*> m_buttons;
    QBoxLayout* m_layout = nullptr;
};

CustomTitleBar::CustomTitleBar(QWidget* parent)
    : QWidget(parent)
    , d(new CustomTitleBarPrivate(this))
{
    d->m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    d->m_layout->setContentsMargins(3, 3, 3, 3);
    d->m_titleLabel = new CustomLabel(this);
    d->m_layout->addWidget(d->m_titleLabel);
    d->m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    const struct
    {
        ButtonId id;
        const char* icon;
        void (CustomTitleBar::*signal)();
    } buttons[] = {
        {CollapseButton, ":/icones/collapse.png", &CustomTitleBar::collapseButtonClicked},
        {ExpandButton, ":/icones/expand.png", &CustomTitleBar::expandButtonClicked},
        {DockButton, ":/icones/dock.png", &CustomTitleBar::dockButtonClicked},
        {UndockButton, ":/icones/undock.png", &CustomTitleBar::undockButtonClicked},
        {CloseButton, ":/icones/close.png", &CustomTitleBar::closeButtonClicked},
    };
    for (const auto& entry : buttons) {
        QAbstractButton* button = d->createButton(entry.id, QString::fromLatin1(entry.icon));
        d->m_layout->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, entry.signal);
    }
}

CustomTitleBar::~CustomTitleBar() = default;

void CustomTitleBar::setButtonVisible(CustomTitleBar::ButtonId id, bool visible)
{
    if (QAbstractButton* button = d->getButton(id))
        button->setVisible(visible);
}

QAbstractButton* CustomTitleBar::button(CustomTitleBar::ButtonId id) const
{
    return d->getButton(id);
}

void CustomTitleBar::setOrientation(Qt::Orientation orientation)
{
    const bool vertical = orientation == Qt::Vertical;
    d->m_layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    d->m_titleLabel->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
}

QString CustomTitleBar::title() const
{
    return d->m_titleLabel->text();
}

void CustomTitleBar::setTitle(QString title)
{
    d->m_titleLabel->setText(title);
}

void CustomTitleBar::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::lightGray);
        painter.setPen(Qt::darkGray);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QWidget::paintEvent(event);
}

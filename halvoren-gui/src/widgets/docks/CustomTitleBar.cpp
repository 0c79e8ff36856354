/*
 * Builds the bar from a title label, a spacer and five buttons, kept in a map under their
 * identifiers. A button's click goes out as the matching signal of the bar, which does nothing to
 * the dock itself. setTitle() renews the label and also the tool tips and accessible names, since
 * these quote the title. setOrientation() turns the layout and the label together, because the
 * label paints its own text.
 */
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
        // Large enough for the keyboard's ring around it to be seen, small beside the title.
        button->setFixedSize(CustomTitleBar::ButtonSide, CustomTitleBar::ButtonSide);
        button->setIcon(QIcon(iconPath));
        // Two pixels are left on each side of the icon: 12 pixels within a button of 16.
        button->setIconSize(QSize(CustomTitleBar::ButtonSide - 4, CustomTitleBar::ButtonSide - 4));
        // Reached by Tab as a tool bar's buttons are (a folded dock opens again from the
        // keyboard); a click leaves the focus where the operator works.
        button->setFocusPolicy(Qt::TabFocus);
        m_buttons.insert(id, button);
        return button;
    }

    // What each button does to the dock of that title, for the tool tip and for a screen
    // reader: an icon alone says nothing to either.
    static QString purpose(CustomTitleBar::ButtonId id, const QString& title)
    {
        // With no default case, a compiler can warn when a new ButtonId has no text here.
        switch (id) {
        case CustomTitleBar::CollapseButton:
            return CustomTitleBar::tr("Réduire le dock « %1 »").arg(title);
        case CustomTitleBar::ExpandButton:
            return CustomTitleBar::tr("Rouvrir le dock « %1 »").arg(title);
        case CustomTitleBar::DockButton:
            return CustomTitleBar::tr("Ancrer le dock « %1 » dans la fenêtre").arg(title);
        case CustomTitleBar::UndockButton:
            return CustomTitleBar::tr("Détacher le dock « %1 »").arg(title);
        case CustomTitleBar::CloseButton:
            return CustomTitleBar::tr("Fermer le dock « %1 »").arg(title);
        }
        return QString();
    }

    void nameButtons(const QString& title)
    {
        // Hidden buttons are named too, since setButtonVisible() may show them later without
        // naming them again.
        for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
            const QString text = purpose(it.key(), title);
            it.value()->setToolTip(text);
            it.value()->setAccessibleName(text);
        }
    }

    QAbstractButton* getButton(CustomTitleBar::ButtonId id) const
    {
        // Null for an identifier that has no button, which setButtonVisible() checks for.
        return m_buttons.value(id, nullptr);
    }

    // The bar that owns this object; it is the parent of the buttons, so they are deleted with it
    // and not by the map.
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
    // In a horizontal bar the spacer takes the spare width, which keeps the title at the left and
    // the buttons at the right.
    d->m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // The order of the rows is the order on the bar, whatever the numbers in ButtonId. A new
    // button needs its identifier, a row here with its signal, and a text in purpose().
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
        // Signal to signal: the checked argument of clicked() is dropped, as the bar's signals
        // take none.
        connect(button, &QAbstractButton::clicked, this, entry.signal);
    }
    // Gives the buttons their names, with an empty title, until the first setTitle().
    d->nameButtons(QString());
}

// The private class is complete here, as QScopedPointer needs in order to delete it.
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
    d->nameButtons(title);
}

void CustomTitleBar::paintEvent(QPaintEvent* event)
{
    {
        // The enclosing block ends this painter before the base class's handler runs, as a widget
        // takes only one active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::lightGray);
        painter.setPen(Qt::darkGray);
        // One pixel less each way keeps the right and bottom lines of the frame inside the bar.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QWidget::paintEvent(event);
}

#include "utils/qt/TypedTextGuard.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QToolTip>
#include <QVariant>

namespace {

const int RefusalShownMs = 10000;

} // namespace

class TypedTextGuardPrivate
{
public:
    TypedTextGuardPrivate(QAbstractSpinBox* editor, std::function<QString()> refusal)
        : m_editor(editor),
          m_text(editor->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)),
          m_refusal(std::move(refusal))
    {
    }

    QString refusal() const
    {
        // While the editor is destroyed down to a plain widget, it reads no text.
        if (!m_editor->inherits("QAbstractSpinBox") || m_editor->isReadOnly() || !m_editor->isEnabled())
            return QString();
        return m_refusal();
    }

    // Seen before the editor takes the first key: the value it holds yet is the one Escape
    // takes back, unless its text is refused already.
    void beginTyping()
    {
        if (m_typing)
            return;
        m_typing = true;
        if (refusal().isEmpty()) {
            m_former = value();
            m_formerText = m_text->text();
        }
    }

    QString word(const QString& refusal) const
    {
        if (m_formerText.isEmpty())
            return refusal;
        return refusal + QLatin1Char('\n') + TypedTextGuard::tr("Échap reprend %1.").arg(m_formerText);
    }

    // Typing ends on a refused text: it stays, marked, and says why.
    void mark(const QString& refusal)
    {
        m_typing = false;
        if (!m_marked) {
            m_marked = true;
            m_palette = m_text->palette();
            m_toolTip = m_editor->toolTip();
            QPalette refused = m_palette;
            refused.setColor(QPalette::Text, Qt::red);
            m_text->setPalette(refused);
        }
        m_editor->setToolTip(word(refusal));
        QToolTip::showText(m_editor->mapToGlobal(QPoint(0, m_editor->height())), m_editor->toolTip(),
                           m_editor->parentWidget(), QRect(), RefusalShownMs);
    }

    void unmark()
    {
        if (!m_marked)
            return;
        m_marked = false;
        m_text->setPalette(m_palette);
        m_editor->setToolTip(m_toolTip);
    }

    void onTextChanged()
    {
        if (!m_marked)
            return;
        const QString refused = refusal();
        if (refused.isEmpty())
            unmark();
        else
            m_editor->setToolTip(word(refused));
    }

    void takeFormerBack()
    {
        m_typing = false;
        // Setting the value the editor holds shows its text again, in silence: those who
        // follow the text (a dialog's check) hear of it as of any other change.
        m_editor->metaObject()->userProperty().write(m_editor, m_former.isValid() ? m_former : value());
        unmark();
        emit m_text->textChanged(m_text->text());
    }

    // The editor's value, whatever its kind: a number, a date.
    QVariant value() const { return m_editor->metaObject()->userProperty().read(m_editor); }

    QAbstractSpinBox* m_editor;
    QLineEdit* m_text;
    std::function<QString()> m_refusal;
    bool m_typing = false;
    bool m_marked = false;
    QVariant m_former;
    QString m_formerText;
    QPalette m_palette;
    QString m_toolTip;
};

TypedTextGuard::TypedTextGuard(QAbstractSpinBox* editor, std::function<QString()> refusal)
    : QObject(editor),
      d(new TypedTextGuardPrivate(editor, std::move(refusal)))
{
    editor->installEventFilter(this);
    connect(d->m_text, &QLineEdit::textChanged, this, [this] { d->onTextChanged(); });
    // A value set by the program shows its text in silence, without textChanged.
    const QMetaProperty value = editor->metaObject()->userProperty();
    if (value.hasNotifySignal())
        connect(editor, value.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("onValueSet()")));
}

void TypedTextGuard::onValueSet()
{
    if (d->m_marked && d->refusal().isEmpty())
        d->unmark();
}

TypedTextGuard::~TypedTextGuard() = default;

QString TypedTextGuard::refusal() const
{
    return d->refusal();
}

QString TypedTextGuard::refusalOf(const QWidget* editor)
{
    const auto* guard = editor->findChild<TypedTextGuard*>(QString(), Qt::FindDirectChildrenOnly);
    return guard ? guard->refusal() : QString();
}

bool TypedTextGuard::keepsRefusedText()
{
    const QString refused = d->refusal();
    if (refused.isEmpty()) {
        d->m_typing = false;
        return false;
    }
    d->mark(refused);
    return true;
}

bool TypedTextGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != d->m_editor || !d->m_editor->inherits("QAbstractSpinBox"))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Escape takes the former value back before any shortcut of the window (the plots')
        // takes the key.
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)
            && (d->m_marked || !d->refusal().isEmpty())) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Taken by the editor, and not passed on to the dialog's default button either.
            return keepsRefusedText();
        }
        if (key->matches(QKeySequence::Cancel)) {
            if (!d->m_marked && d->refusal().isEmpty())
                return false;
            d->takeFormerBack();
            return true;
        }
        if (key->matches(QKeySequence::MoveToPreviousLine) || key->matches(QKeySequence::MoveToNextLine)
            || key->matches(QKeySequence::MoveToPreviousPage) || key->matches(QKeySequence::MoveToNextPage)) {
            // A step never starts from the value held before a refused text.
            return keepsRefusedText();
        }
        d->beginTyping();
        return false;
    }
    case QEvent::Wheel:
        return keepsRefusedText();
    case QEvent::FocusOut:
        if (!keepsRefusedText())
            return false;
        // The spin box would put the value's text back: only its line edit hears of it.
        QCoreApplication::sendEvent(d->m_text, event);
        d->m_editor->update();
        return true;
    case QEvent::Show:
        // A value set while the editor was hidden, to the value it held, told nothing.
        onValueSet();
        return !d->refusal().isEmpty();
    case QEvent::Hide:
    case QEvent::ActivationChange:
        // The spin box would put the value's text back here too.
        return !d->refusal().isEmpty();
    default:
        return false;
    }
}

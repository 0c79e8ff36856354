/*
 * An event filter on a spin box puts the earlier value back when typing ends on a refused text.
 * The first key press records the "value" property; Return, Enter or loss of focus ends the typing
 * and asks the refusal callback. A non-empty answer restores the value and is shown in a tooltip
 * under the editor. Events are passed on in every case, so the editor still handles them
 * afterwards.
 */
#include "utils/qt/NumberEditorGuard.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QToolTip>
#include <QVariant>

namespace {

const int RefusalShownMs = 10000;

} // namespace

class NumberEditorGuardPrivate
{
public:
    NumberEditorGuardPrivate(QAbstractSpinBox* editor, std::function<QString()> refusal)
        : m_editor(editor),
          m_refusal(std::move(refusal))
    {
    }

    // Typing ends: a text that is not taken gives way to the value held before it.
    void endTyping()
    {
        const bool typing = m_typing;
        // Cleared before the early return too, so that the next key after an accepted text records
        // a fresh value.
        m_typing = false;
        const QString refusal = m_refusal();
        if (refusal.isEmpty() || m_editor->isReadOnly() || !m_editor->isEnabled())
            return;
        // With no key seen since the last end, the recorded value would be stale, so the current
        // one is written back. This comes before text() is read below: 5 overtyped with a refused
        // 999 reads "La valeur reste 5."
        m_editor->setProperty("value", typing ? m_valueBeforeTyping : m_editor->property("value"));
        const QString word = refusal + QLatin1Char('\n')
                             + NumberEditorGuard::tr("La valeur reste %1.").arg(m_editor->text());
        QToolTip::showText(m_editor->mapToGlobal(QPoint(0, m_editor->height())), word, m_editor->parentWidget(),
                           QRect(), RefusalShownMs);
    }

    QAbstractSpinBox* m_editor;
    std::function<QString()> m_refusal;
    bool m_typing = false;
    QVariant m_valueBeforeTyping;
};

NumberEditorGuard::NumberEditorGuard(QAbstractSpinBox* editor, std::function<QString()> refusal)
    : QObject(editor),
      d(new NumberEditorGuardPrivate(editor, std::move(refusal)))
{
    editor->installEventFilter(this);
}

NumberEditorGuard::~NumberEditorGuard() = default;

bool NumberEditorGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != d->m_editor)
        return false;
    if (event->type() == QEvent::FocusOut) {
        d->endTyping();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter keys end the typing and are not recorded as its start.
            d->endTyping();
        } else if (!d->m_typing) {
            // Seen before the editor takes the key: the value it holds yet.
            d->m_typing = true;
            d->m_valueBeforeTyping = d->m_editor->property("value");
        }
    }
    return false;
}

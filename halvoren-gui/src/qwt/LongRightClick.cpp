/*
 * Marks a right press as long once a single-shot timer runs out, and answers from that mark at the
 * release.
 */
#include "qwt/LongRightClick.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
const int LongClickMs = 200;
}

LongRightClick::LongRightClick(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &LongRightClick::onLongRightClickChanged);
}

void LongRightClick::onPress(const QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    // A timer left running by a short press may have set this since, so each press starts afresh.
    m_longRightClick = false;
    m_timer->start(LongClickMs);
}

bool LongRightClick::releaseReachesZoomer(const QMouseEvent* event) const
{
    return event->button() != Qt::RightButton || !m_longRightClick;
}

void LongRightClick::onLongRightClickChanged()
{
    m_longRightClick = true;
}

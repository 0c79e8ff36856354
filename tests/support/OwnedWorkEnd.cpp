/*
 * Polls the owner's work objects, nested children included, while events keep running.
 */
#include "OwnedWorkEnd.h"

#include "utils/qt/OffWindowWork.h"

#include <QTest>

#include <algorithm>

bool OwnedWorkEnd::wait(const QObject* owner, int msecs)
{
    return QTest::qWaitFor(
        [owner] {
            // Looked up afresh at each poll, since works may appear or be deleted meanwhile.
            const QList<OffWindowWork*> works = owner->findChildren<OffWindowWork*>();
            return std::none_of(works.cbegin(), works.cend(), [](const OffWindowWork* work) { return work->isUnderWay(); });
        },
        msecs);
}

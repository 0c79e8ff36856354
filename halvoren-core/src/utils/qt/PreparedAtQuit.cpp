/*
 * Living objects are kept in a static list, and now() collects their non-empty descriptions in
 * order of creation.
 */
#include "utils/qt/PreparedAtQuit.h"

#include <QList>

namespace {
// Touched on the window's thread only.
QList<PreparedAtQuit*>& listed()
{
    static QList<PreparedAtQuit*> pages;
    return pages;
}
} // namespace

class PreparedAtQuitPrivate
{
public:
    std::function<QString()> m_prepared;
};

PreparedAtQuit::PreparedAtQuit(std::function<QString()> prepared, QObject* parent)
    : QObject(parent)
    , d(new PreparedAtQuitPrivate{std::move(prepared)})
{
    listed().append(this);
}

PreparedAtQuit::~PreparedAtQuit()
{
    // Keeps now() from reaching a destroyed object.
    listed().removeAll(this);
}

QStringList PreparedAtQuit::now()
{
    QStringList prepared;
    // The callbacks run during this loop, so they must not create or destroy listed objects.
    for (const PreparedAtQuit* page : listed()) {
        const QString description = page->d->m_prepared ? page->d->m_prepared() : QString();
        if (!description.isEmpty())
            prepared << description;
    }
    return prepared;
}

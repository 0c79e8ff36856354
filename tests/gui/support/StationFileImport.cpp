/*
 * Writes a station file, has the running application import it and ticks the wanted channels in
 * the tree that appears. Each step that fails ends the call with its own message.
 */
#include "StationFileImport.h"

#include "StationFile.h"
#include "TreeItemSearch.h"

#include "application/HalvorenApplication.h"
#include "tree/SelectionTreeWidgetItem.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "io/ImportDataController.h"

#include <QTest>

QString StationFileImport::open(HalvorenApplication* application, const QString& path, const QStringList& channels)
{
    if (!StationFile::write(path, channels, 1765800000000000LL))
        return QStringLiteral("%1 not written").arg(path);
    const IDataManager* data = DataSourceController::instance()->getDataManager();
    // Counted before loading, since earlier imports may have left roots; one more than this means
    // the new file has arrived, and its root is taken as the last.
    const int roots = data->getImportAvailableNodesItemsRoot().size();
    application->getImportDataController()->loadNodes(path);
    if (!QTest::qWaitFor([data, roots] { return data->getImportAvailableNodesItemsRoot().size() > roots; }, 5000))
        return QStringLiteral("%1 not opened").arg(path);
    QTreeWidgetItem* root = data->getImportAvailableNodesItemsRoot().constLast();
    for (const QString& channel : channels) {
        // The first channel not found ends the call, with those before it already ticked.
        SelectionTreeWidgetItem* item = TreeItemSearch::find(root, channel);
        if (!item)
            return QStringLiteral("no channel %1 in %2").arg(channel, path);
        item->setCheckState(0, Qt::Checked);
    }
    return QString();
}

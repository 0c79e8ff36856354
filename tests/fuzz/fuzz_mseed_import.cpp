// Feeds an arbitrary file to the miniSEED import: the format check, the node tree read
// from the headers, then the samples of its first channels.
#include "CoreFuzzLogging.h"

#include "io/mseed/ImportMSeedData.h"

#include <QFileInfo>

#include <cstdint>

namespace {

QString g_path;

// The "file/network/station/location/channel" names of the tree's channels.
void channelNames(const DataSourceNode& node, const QString& prefix, QStringList& names)
{
    const QList<DataSourceNode> children = node->getNodes();
    if (children.isEmpty()) {
        names << prefix;
        return;
    }
    for (const DataSourceNode& child : children)
        channelNames(child, prefix + QLatin1Char('/') + child->getName(), names);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::discardCoreLogs();
    g_path = FuzzSupport::privateFilePath(QStringLiteral("import.mseed"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!FuzzSupport::writeFile(g_path, data, size))
        return 0;
    if (!ImportMSeedData::fileMatch(g_path))
        return 0;
    const QFileInfo info(g_path);
    ImportMSeedData tree;
    tree.initialize(info);
    tree.readInfo();
    QStringList names;
    for (const DataSourceNode& network : tree.getNode()->getNodes())
        channelNames(network, info.fileName() + QLatin1Char('/') + network->getName(), names);
    for (const QString& name : names.mid(0, 2)) {
        ImportMSeedData samples;
        samples.initialize(info);
        samples.setCompleteName(name);
        samples.setNodeIdentifier(1);
        samples.read();
    }
    return 0;
}

#ifndef HALVOREN_METADATAONLYPLUGIN_H
#define HALVOREN_METADATAONLYPLUGIN_H

#include <QObject>

// A Qt plug-in that is no driver: only its metadata matters to the folder scan. Each
// build target picks its metadata file with HALVOREN_PLUGIN_METADATA_FILE.
class MetadataOnlyPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.halvoren.test.MetadataOnlyPlugin/1.0" FILE HALVOREN_PLUGIN_METADATA_FILE)
public:
    explicit MetadataOnlyPlugin(QObject* parent = nullptr);
};

#endif // HALVOREN_METADATAONLYPLUGIN_H

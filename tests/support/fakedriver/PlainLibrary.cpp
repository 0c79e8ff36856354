// A shared library without Qt plug-in metadata, for the plug-in folder scan.
extern "C" int halvorenTestPlainLibraryVersion()
{
    return 1;
}

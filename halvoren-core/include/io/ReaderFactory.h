#ifndef HALVOREN_READERFACTORY_H
#define HALVOREN_READERFACTORY_H

#include "HalvorenCoreExport.h"
#include "io/ImportData.h"
#include "utils/factory/CFactory.h"

#include <QPair>
#include <QVector>

// The registry of file readers and their file tests. A file is recognised by its content:
// the tests are tried in registration order and the first that answers true decides.
class HALVOREN_CORE_EXPORT ReaderFactory
{
public:
    typedef bool (*MatchFunction)(const QString&);

    // Registers a reader class under its class name, with its static fileMatch(const QString&).
    template <typename Reader>
    void registerReader()
    {
        const QString name = QString::fromLatin1(Reader::staticMetaObject.className());
        readerFactory.template registerObject<Reader>(name);
        m_matchFunctions.append(qMakePair(name, MatchFunction(&Reader::fileMatch)));
    }

    // A new reader for the file, owned by the caller; null when no reader recognises it.
    ImportData* createReader(const QString& path) const
    {
        for (const auto& match : m_matchFunctions) {
            if (match.second(path))
                return readerFactory.createObject(match.first);
        }
        return nullptr;
    }

private:
    CFactory<ImportData> readerFactory;
    QVector<QPair<QString, MatchFunction> > m_matchFunctions;
};

#endif // HALVOREN_READERFACTORY_H

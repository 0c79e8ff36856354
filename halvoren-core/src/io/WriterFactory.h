#ifndef HALVOREN_WRITERFACTORY_H
#define HALVOREN_WRITERFACTORY_H

#include "HalvorenCoreExport.h"
#include "io/FormatType.h"
#include "io/SaveData.h"
#include "utils/factory/CFactory.h"

#include <QMap>

// The registry of recording writers and their format tests; the tests are exclusive, so
// the first that answers true decides.
class HALVOREN_CORE_EXPORT WriterFactory
{
public:
    typedef bool (*MatchFunction)(const FormatType&);

    // Registers a writer class under its class name, with its static formatMatch(const FormatType&).
    template <typename Writer>
    void registerWriter()
    {
        const QString name = QString::fromLatin1(Writer::staticMetaObject.className());
        writerFactory.template registerObject<Writer>(name);
        m_matchFunctions.insert(name, &Writer::formatMatch);
    }

    // A new writer for the format, owned by the caller; null when none writes it.
    SaveData* createWriter(const FormatType& format) const
    {
        for (auto it = m_matchFunctions.constBegin(); it != m_matchFunctions.constEnd(); ++it) {
            if (it.value()(format))
                return writerFactory.createObject(it.key());
        }
        return nullptr;
    }

private:
    CFactory<SaveData> writerFactory;
    QMap<QString, MatchFunction> m_matchFunctions;
};

#endif // HALVOREN_WRITERFACTORY_H

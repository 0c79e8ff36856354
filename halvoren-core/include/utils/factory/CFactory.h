#ifndef HALVOREN_CFACTORY_H
#define HALVOREN_CFACTORY_H

#include <QMap>
#include <QString>
#include <QStringList>

// A registry of create functions by name. Objects are created with new and no parent;
// the caller owns them.
template <typename Base>
class CFactory
{
public:
    typedef Base* (*CreateFunction)();

    void registerObjectCreateFunction(const QString& name, CreateFunction create)
    {
        m_registeredObjects.insert(name, create);
    }

    template <typename Derived>
    void registerObject(const QString& name)
    {
        registerObjectCreateFunction(name, &CFactory::create<Derived>);
    }

    // Null when the name is not registered.
    Base* createObject(const QString& name) const
    {
        const CreateFunction create = m_registeredObjects.value(name, nullptr);
        return create ? create() : nullptr;
    }

    QStringList registeredObjects() const { return m_registeredObjects.keys(); }

private:
    template <typename Derived>
    static Base* create()
    {
        return new Derived();
    }

    QMap<QString, CreateFunction> m_registeredObjects;
};

#endif // HALVOREN_CFACTORY_H

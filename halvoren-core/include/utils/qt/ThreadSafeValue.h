#ifndef HALVOREN_THREADSAFEVALUE_H
#define HALVOREN_THREADSAFEVALUE_H

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

// A value read and written from several threads, each access under a read-write lock.
template <typename T>
class ThreadSafeValue
{
public:
    explicit ThreadSafeValue(const T& value = T()) : m_value(value) {}

    T get() const
    {
        QReadLocker locker(&m_lock);
        return m_value;
    }

    void set(const T& value)
    {
        QWriteLocker locker(&m_lock);
        m_value = value;
    }

    operator T() const { return get(); }

    ThreadSafeValue& operator=(const T& value)
    {
        set(value);
        return *this;
    }

private:
    mutable QReadWriteLock m_lock;
    T m_value;
};

#endif // HALVOREN_THREADSAFEVALUE_H

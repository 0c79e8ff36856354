#ifndef HALVOREN_FUNCTIONTHREAD_H
#define HALVOREN_FUNCTIONTHREAD_H

#include <QThread>

#include <functional>

// A thread that runs one function, for tests that race a second thread against the one under
// test. QThread::create() runs its function inside std::call_once, in the uninstrumented C++
// library, where the ThreadSanitizer build (ignore_noninstrumented_modules) checks nothing;
// run() called by Qt's own thread start is checked.
class FunctionThread : public QThread
{
public:
    explicit FunctionThread(std::function<void()> function);

protected:
    void run() override;

private:
    std::function<void()> m_function;
};

#endif // HALVOREN_FUNCTIONTHREAD_H

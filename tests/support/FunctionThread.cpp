/*
 * Runs the stored function in the new thread when Qt starts it.
 */
#include "FunctionThread.h"

#include <utility>

FunctionThread::FunctionThread(std::function<void()> function) : m_function(std::move(function)) {}

void FunctionThread::run()
{
    m_function();
}

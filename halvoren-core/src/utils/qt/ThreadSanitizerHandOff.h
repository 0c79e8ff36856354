#ifndef HALVOREN_THREADSANITIZERHANDOFF_H
#define HALVOREN_THREADSANITIZERHANDOFF_H

// Tells ThreadSanitizer about an ordering between threads that Qt guarantees but does inside
// its own (uninstrumented) library: what one thread wrote before handing an object over is
// visible to the thread that takes it over. Without ThreadSanitizer these compile to nothing.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace ThreadSanitizerHandOff {

// Called by the handing thread, after its last write before the hand-over.
inline void handOver(const void* key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(key));
#else
    (void)key;
#endif
}

// Called by the receiving thread, before its first read after the hand-over.
inline void takeOver(const void* key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(key));
#else
    (void)key;
#endif
}

} // namespace ThreadSanitizerHandOff

#endif // HALVOREN_THREADSANITIZERHANDOFF_H

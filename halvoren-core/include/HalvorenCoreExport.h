#ifndef HALVOREN_COREEXPORT_H
#define HALVOREN_COREEXPORT_H

#include <QtGlobal>

// libhalvoren-core is built with hidden default visibility: only what is marked with this
// macro is exported. The plug-in compiles the signal waiter from the core's sources into
// itself, where nothing of the core is exported.
#if defined(HALVOREN_CORE_LIBRARY)
#define HALVOREN_CORE_EXPORT Q_DECL_EXPORT
#elif defined(HALVOREN_CORE_EMBEDDED)
#define HALVOREN_CORE_EXPORT
#else
#define HALVOREN_CORE_EXPORT Q_DECL_IMPORT
#endif

#endif // HALVOREN_COREEXPORT_H

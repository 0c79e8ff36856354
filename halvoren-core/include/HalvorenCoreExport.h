#ifndef HALVOREN_COREEXPORT_H
#define HALVOREN_COREEXPORT_H

#include <QtGlobal>

// libhalvoren-core is built with hidden default visibility: only what is marked with this
// macro is exported, to the program, the plug-ins and the tests.
#if defined(HALVOREN_CORE_LIBRARY)
#define HALVOREN_CORE_EXPORT Q_DECL_EXPORT
#else
#define HALVOREN_CORE_EXPORT Q_DECL_IMPORT
#endif

#endif // HALVOREN_COREEXPORT_H

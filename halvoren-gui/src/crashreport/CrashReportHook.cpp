#include "ExceptionHandler.h"

// The program's crash-report hook, armed by static initialisation before main runs. It lives
// apart from the object library so that tests linking that library never arm it.
ExceptionHandler gExceptionHandler;

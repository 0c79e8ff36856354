# Compiler launcher, warnings and sanitizers shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Compressed debug sections: every widget test links the program's objects, so a
# debug tree would otherwise take several gigabytes of disk.
add_compile_options(-gz)
add_link_options(-gz)

# lld links the sanitized widget tests several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld HALVOREN_HAVE_LLD)
if(HALVOREN_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()
add_compile_definitions(QT_DEPRECATED_WARNINGS)

if(HALVOREN_SANITIZE AND HALVOREN_TSAN)
    message(FATAL_ERROR "HALVOREN_SANITIZE and HALVOREN_TSAN exclude each other: ThreadSanitizer cannot run beside AddressSanitizer")
endif()

if(HALVOREN_SANITIZE)
    # -O1 keeps sanitized tests fast without hiding much from the sanitizers.
    set(HALVOREN_SANITIZER_FLAGS -O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${HALVOREN_SANITIZER_FLAGS})
    add_link_options(${HALVOREN_SANITIZER_FLAGS})
endif()

if(HALVOREN_BUILD_FUZZERS)
    # Coverage feedback for libFuzzer from every library the harnesses call.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(HALVOREN_TSAN)
    # Qt itself is not instrumented: halvoren-core's ThreadSanitizerQtModel.cpp tells
    # ThreadSanitizer the orderings Qt keeps, tests/tsan.supp names what is left of Qt's own.
    set(HALVOREN_SANITIZER_FLAGS -O1 -g -fsanitize=thread -fno-omit-frame-pointer)
    add_compile_options(${HALVOREN_SANITIZER_FLAGS})
    add_link_options(${HALVOREN_SANITIZER_FLAGS})
endif()

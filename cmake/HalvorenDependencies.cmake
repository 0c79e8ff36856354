# Debian packages: see scripts/packages.txt.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets PrintSupport SerialPort Network Test LinguistTools)
find_package(PkgConfig REQUIRED)
find_package(log4cplus REQUIRED)
find_package(Boost 1.65 REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)
pkg_check_modules(MSEED REQUIRED IMPORTED_TARGET mseed)
pkg_check_modules(QWT IMPORTED_TARGET Qt5Qwt6)

# With Ninja, CMake's moc step only tracks the headers it saw last time, so a class added
# to a globbed folder would never get its moc file. Tie the step to the source list.
function(halvoren_rerun_autogen_on_new_sources target)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-sources.txt)
    string(REPLACE ";" "\n" content "${ARGN}")
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${content}\n")
    set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${list_file})
endfunction()

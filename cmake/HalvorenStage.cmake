# Every build writes a tree shaped like an installation under <build>/stage, so the
# program finds its folders (plugins, config, models...) exactly as in the field.
set(HALVOREN_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
set(HALVOREN_STAGE_BIN_DIR ${HALVOREN_STAGE_DIR}/bin)
set(HALVOREN_STAGE_LIB_DIR ${HALVOREN_STAGE_DIR}/lib)
set(HALVOREN_STAGE_PLUGINS_DIR ${HALVOREN_STAGE_DIR}/plugins)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${HALVOREN_STAGE_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${HALVOREN_STAGE_LIB_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/archive)

# `cmake --install <build> --prefix <p>` writes the staged tree's shape under <p>, each part
# installed by the folder that builds it. Run paths are relative to the binary's own folder,
# so the installed tree can be moved anywhere: bin/ and plugins/ find lib/ beside them.
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
set(CMAKE_BUILD_RPATH_USE_ORIGIN OFF)

# Stages a driver plug-in module into <stage>/plugins and installs it into <prefix>/plugins.
function(halvoren_stage_plugin target)
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${HALVOREN_STAGE_PLUGINS_DIR}
        PREFIX "lib")
    install(TARGETS ${target} LIBRARY DESTINATION plugins)
endfunction()

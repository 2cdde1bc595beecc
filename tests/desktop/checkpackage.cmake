# Builds the Debian package into a scratch folder, has lintian check it as Debian checks its
# own packages, unpacks it into a scratch root the way dpkg installs it, and checks what it
# holds: every file the desktop looks for, dependencies worked out from the shared libraries,
# and a program that runs, prints its version and speaks French under a French locale.
#
# cmake -DCPACK=... -DDPKG=... -DDPKG_DEB=... -DLINTIAN=... -DBUILD_DIR=... -DSCRATCH=...
#       -DVERSION=... -DAPP_ID=... -DICON_SIZES=... -P checkpackage.cmake

function(run)
    cmake_parse_arguments(ARG "" "OUTPUT" "COMMAND" ${ARGN})
    execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out
                    ERROR_VARIABLE out TIMEOUT 240)
    if(NOT status EQUAL 0)
        list(JOIN ARG_COMMAND " " command)
        message(FATAL_ERROR "${command} failed (${status}):\n${out}")
    endif()
    if(ARG_OUTPUT)
        set(${ARG_OUTPUT} "${out}" PARENT_SCOPE)
    endif()
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
run(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${SCRATCH})

run(COMMAND ${DPKG} --print-architecture OUTPUT arch)
string(STRIP "${arch}" arch)
set(package ${SCRATCH}/pinelume_${VERSION}_${arch}.deb)
if(NOT EXISTS ${package})
    file(GLOB made ${SCRATCH}/*.deb)
    message(FATAL_ERROR "no ${package}; made: ${made}")
endif()

# No error and no warning; the informational notes, if any, are shown with the test's output.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${package}
                RESULT_VARIABLE status OUTPUT_VARIABLE findings ERROR_VARIABLE lintian_errors
                TIMEOUT 240)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian does not accept ${package} (${status}):\n${findings}${lintian_errors}")
endif()
if(findings)
    message(STATUS "lintian's notes on ${package}:\n${findings}")
endif()

# Dependencies come from the libraries the program links, Qt's among them, and name the
# platform plugins Qt loads at run time, without which no window shows.
run(COMMAND ${DPKG_DEB} --field ${package} Depends OUTPUT depends)
foreach(needed libqt6widgets6 qt6-qpa-plugins)
    if(NOT depends MATCHES "${needed}")
        message(FATAL_ERROR "the package's dependencies do not name ${needed}: ${depends}")
    endif()
endforeach()

set(root ${SCRATCH}/root)
run(COMMAND ${DPKG_DEB} -x ${package} ${root})
set(expected
    usr/bin/pinelume
    usr/share/applications/${APP_ID}.desktop
    usr/share/metainfo/${APP_ID}.metainfo.xml
    usr/share/man/man1/pinelume.1.gz
    usr/share/doc/pinelume/copyright
    usr/share/doc/pinelume/changelog.gz)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the package holds no ${file}")
    endif()
endforeach()

# With no display at all: printing the version must not need one.
run(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM ${root}/usr/bin/pinelume --version
    OUTPUT version)
string(STRIP "${version}" version)
if(NOT version STREQUAL "pinelume ${VERSION}")
    message(FATAL_ERROR "the unpacked program prints \"${version}\", not \"pinelume ${VERSION}\"")
endif()
# The translations are inside the program: under a French locale its help is French. Qt's own
# French comes with the package it recommends.
run(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM --unset=LC_ALL --unset=LC_MESSAGES --unset=LANGUAGE
            LANG=fr_FR.UTF-8 ${root}/usr/bin/pinelume --help
    OUTPUT help)
string(FIND "${help}" "Conçoit des séquences lumineuses" french)
if(french EQUAL -1)
    message(FATAL_ERROR "the unpacked program's help is not French under LANG=fr_FR.UTF-8:\n${help}")
endif()
run(COMMAND ${DPKG_DEB} --field ${package} Recommends OUTPUT recommends)
if(NOT recommends MATCHES "qt6-translations-l10n")
    message(FATAL_ERROR "the package does not recommend qt6-translations-l10n: ${recommends}")
endif()
message(STATUS "${package}: ${depends}")

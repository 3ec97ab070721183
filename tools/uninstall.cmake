# Removes every file the last install from a build listed in its manifest, and nothing else; the
# manifest leaves DESTDIR out, so give the same DESTDIR as to the install:
#   DESTDIR=... cmake -DMANIFEST=build/install_manifest.txt -P tools/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (no install from this build)")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
    set(path "$ENV{DESTDIR}${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
    endif()
endforeach()

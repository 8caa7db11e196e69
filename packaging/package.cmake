# The Debian package, made by "cpack" in a build tree (scripts/package): what "cmake --install"
# puts under /usr, the files Debian wants beside it (debian_files.cmake), and the maintainer
# scripts that offer Pelto as the system's editor.

# The version is the one "pelto --version" prints, so that it is written down only once.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/app/command_line.hpp PELTO_VERSION_TEXT
     REGEX "Pelto Version [0-9]")
string(REGEX MATCH "[0-9]+(\\.[0-9]+)*" PELTO_VERSION "${PELTO_VERSION_TEXT}")
if(NOT PELTO_VERSION)
  message(FATAL_ERROR "src/app/command_line.hpp has no \"Pelto Version\" text")
endif()

set(PELTO_PACKAGE_MAINTAINER "Pelto developers <pelto@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelto)
set(CPACK_PACKAGE_VERSION ${PELTO_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for e-mail and news messages (German)")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelto is a text-mode editor with a German user interface that a mail or\n"
    "news program starts as its external editor. It quotes and reformats\n"
    "messages, checks the spelling with Hunspell and a dictionary the user\n"
    "teaches, keeps an address book and looks words up in a German-English\n"
    "table. Messages are written back in their own form (UTF-8 or code page 437).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELTO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Used at run time when present; the program works without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-de-de, mythes-de")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hunspell-en-us")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst
                                       ${CMAKE_CURRENT_LIST_DIR}/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_files.cmake)
set(CPACK_PELTO_SOURCE_DIR ${CMAKE_SOURCE_DIR})
include(CPack)

# The global offset table read-only from the start, as Debian links its programs.
target_link_options(pelto PRIVATE -Wl,-z,relro,-z,now)

# Checked string and memory calls, as Debian builds its programs; they need an optimised build.
if(NOT PELTO_SANITIZE AND NOT PELTO_FUZZ)
  target_compile_definitions(pelto_lib
                             PUBLIC $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

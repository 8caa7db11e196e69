# The help compiler, and the help file it makes from help/pelto.help next to the program.
file(GLOB PELTO_HELPC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/help_compiler/*.cpp)
add_executable(pelto-helpc ${PELTO_HELPC_SOURCES})
target_link_libraries(pelto-helpc PRIVATE pelto_lib)

set(PELTO_HELP_SOURCE ${CMAKE_SOURCE_DIR}/help/pelto.help)
if(EXISTS ${PELTO_HELP_SOURCE})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/pelto.hlp
    COMMAND pelto-helpc ${PELTO_HELP_SOURCE} ${CMAKE_BINARY_DIR}/pelto.hlp
    DEPENDS pelto-helpc ${PELTO_HELP_SOURCE}
    COMMENT "Compiling the help file pelto.hlp"
    VERBATIM)
  add_custom_target(pelto_help ALL DEPENDS ${CMAKE_BINARY_DIR}/pelto.hlp)
  install(FILES ${CMAKE_BINARY_DIR}/pelto.hlp DESTINATION ${CMAKE_INSTALL_DATADIR}/pelto)
endif()

# The unit tests run the compiler; they learn its path once the tests directory has been read.
function(pelto_help_test_setup)
  if(TARGET pelto_tests)
    add_dependencies(pelto_tests pelto-helpc)
    target_compile_definitions(pelto_tests PRIVATE PELTO_HELPC="$<TARGET_FILE:pelto-helpc>")
  endif()
endfunction()
cmake_language(DEFER CALL pelto_help_test_setup)

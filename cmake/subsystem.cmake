# tfo_subsystem(SOURCES...): adds a subsystem folder's sources to
# ${tfo_subsystem_target} (the console's objects tfo_console, or tfo_core)
# and its unit tests (every *_test.cpp beside them) to tfo_unit_tests, where
# the unit tests are built; a WebAssembly build leaves out
# TFO_NATIVE_UNIT_TESTS.
function(tfo_subsystem)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  target_sources(${tfo_subsystem_target} PRIVATE ${ARGN})
  if(TARGET tfo_unit_tests)
    file(GLOB unit_tests CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(WASI)
      foreach(native ${TFO_NATIVE_UNIT_TESTS})
        list(REMOVE_ITEM unit_tests ${CMAKE_CURRENT_SOURCE_DIR}/${native})
      endforeach()
    endif()
    target_sources(tfo_unit_tests PRIVATE ${unit_tests})
  endif()
endfunction()

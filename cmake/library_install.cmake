# The library as an installed package: the header <tfo/tfo.h> (with the
# vocabulary it includes, <tfo/vocabulary.h>), the static
# library libtfo.a (the target tfo_core), the CMake package tfo with the
# target tfo::core, and tfo.pc for pkg-config. All in the install component
# dev, which the Debian packaging puts into the package tfo-dev.
#
#   find_package(tfo CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE tfo::core)
#
#   c++ app.cpp $(pkg-config --cflags --libs tfo)
include(CMakePackageConfigHelpers)

set(TFO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tfo)

# With g++'s link-time optimisation the objects would hold GIMPLE bytecode
# alone, which only the same g++ can link. Fat objects carry machine code as
# well: the tool is still optimised across them, and the installed archive
# has its bytecode removed below, so any compiler links it.
set(tfo_gcc_lto FALSE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  get_target_property(tfo_core_ipo tfo_core INTERPROCEDURAL_OPTIMIZATION)
  if(tfo_core_ipo)
    set(tfo_gcc_lto TRUE)
    target_compile_options(tfo_core PRIVATE -ffat-lto-objects)
    target_compile_options(tfo_console PRIVATE -ffat-lto-objects)
  endif()
endif()

install(TARGETS tfo_core EXPORT tfo-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/include/tfo/tfo.h
              ${PROJECT_SOURCE_DIR}/include/tfo/vocabulary.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tfo COMPONENT dev)

if(tfo_gcc_lto OR CMAKE_STRIP)
  # Bytecode sections out (g++ LTO builds), debug information out (when the
  # install strips, as the Debian package's does); the symbols stay, which
  # the linker needs.
  set(tfo_archive
      "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:tfo_core>")
  install(CODE "
    set(strip_args)
    set(strip_lto ${tfo_gcc_lto})
    if(strip_lto)
      list(APPEND strip_args --remove-section=.gnu.lto_* --remove-section=.gnu.debuglto_*
           --strip-symbol=__gnu_lto_v1 --strip-symbol=__gnu_lto_slim)
    endif()
    if(CMAKE_INSTALL_DO_STRIP)
      list(APPEND strip_args --strip-debug --remove-section=.comment
           --remove-section=.note --enable-deterministic-archives)
    endif()
    if(strip_args)
      execute_process(COMMAND \"${CMAKE_STRIP}\" \${strip_args} \"${tfo_archive}\"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"strip of ${tfo_archive} failed: \${status}\")
      endif()
    endif()"
    COMPONENT dev)
endif()

install(EXPORT tfo-targets NAMESPACE tfo:: FILE tfoTargets.cmake
        DESTINATION ${TFO_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/tfoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tfoConfig.cmake
  INSTALL_DESTINATION ${TFO_CMAKE_DIR})
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/tfoConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tfoConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/tfoConfigVersion.cmake
        DESTINATION ${TFO_CMAKE_DIR} COMPONENT dev)

# tfo.pc finds its prefix from its own place, so the installed tree can be
# moved (pkg-config and pkgconf both know ${pcfiledir}).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TFO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(TFO_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH tfo_pc_up /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" tfo_pc_up "${tfo_pc_up}")
  set(TFO_PC_PREFIX "\${pcfiledir}/${tfo_pc_up}")
  set(TFO_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TFO_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(TFO_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/tfo.pc.in
               ${CMAKE_CURRENT_BINARY_DIR}/tfo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tfo.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The consumer of tests/consumer built against an install of this build tree,
# by find_package and by pkg-config. Not in builds whose objects need a
# runtime of their own (sanitizers, coverage) or that run elsewhere.
if(TFO_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING
   AND NOT CMAKE_CXX_FLAGS MATCHES "sanitize|profile")
  add_test(NAME consumer.install
           COMMAND ${PROJECT_SOURCE_DIR}/tests/consumer/check_consumer.sh
                   ${CMAKE_BINARY_DIR})
  set_tests_properties(consumer.install PROPERTIES TIMEOUT 300)
endif()

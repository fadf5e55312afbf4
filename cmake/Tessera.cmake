# Helpers shared by every folder of the build.

# TS_ONLY (a list of folders relative to the source root, e.g.
# "platform/kernel;tests/platform/kernel") limits the build to those folders
# and their parents: handy while other folders are half-written.
set(TS_ONLY "" CACHE STRING "Build only these folders; empty builds everything")

function(ts_folder_wanted path result)
  set(${result} TRUE PARENT_SCOPE)
  if(NOT TS_ONLY)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
  foreach(want ${TS_ONLY})
    string(FIND "${want}/" "${rel}/" atStart)
    string(FIND "${rel}/" "${want}/" inside)
    if(atStart EQUAL 0 OR inside EQUAL 0)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# Adds each listed folder (those TS_ONLY leaves out excepted); a listed
# folder without a CMakeLists.txt fails the configure.
function(ts_add_subdirectories)
  foreach(dir ${ARGN})
    ts_folder_wanted(${CMAKE_CURRENT_SOURCE_DIR}/${dir} wanted)
    if(NOT wanted)
      continue()
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} is listed but has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order.
function(ts_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(dir ${children})
    ts_folder_wanted(${CMAKE_CURRENT_SOURCE_DIR}/${dir} wanted)
    if(wanted AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Compiles a resource script into a source file linked into TARGET.
#   ts_resources(TARGET SCRIPT path/to/file.rc)
# A module without resources has none linked (the table's weak reference
# is then null).
function(ts_resources target)
  cmake_parse_arguments(R "" "SCRIPT" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  if(R_SCRIPT)
    get_filename_component(script ${R_SCRIPT} ABSOLUTE)
    # tsrc lists every file the script read (includes, pictures, data).
    add_custom_command(OUTPUT ${out}
      COMMAND tsrc ${script} -o ${out} -d ${out}.d
      DEPENDS tsrc ${script}
      DEPFILE ${out}.d
      COMMENT "Compiling resources of ${target}")
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND tsrc --empty -o ${out}
      DEPENDS tsrc
      COMMENT "Empty resource table of ${target}")
  endif()
  target_sources(${target} PRIVATE ${out})
endfunction()

# A loadable module (library or program) of the suite: NAME.so in the
# program directory, found by LoadLibrary/WinExec under its DOS name.
# An install puts it in the installed program directory.
#   ts_module(NAME SOURCES ... [LIBS ...] [RESOURCES script.rc] [NO_INSTALL])
function(ts_module name)
  cmake_parse_arguments(M "NO_INSTALL" "RESOURCES" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE tskernel ${M_LIBS})
  if(M_RESOURCES)
    ts_resources(${name} SCRIPT ${M_RESOURCES})
  endif()
  if(NOT M_NO_INSTALL)
    ts_install(${name})
  endif()
endfunction()

# Installs targets of the suite (modules, shared libraries, launchers) into
# the installed program directory, where they find each other ($ORIGIN).
# They are built in the program directory with that same search path: a
# build path rewritten at install time would carry an empty entry for the
# rewrite's room, which makes the loader look in the current folder.
function(ts_install)
  set_target_properties(${ARGN} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${ARGN} LIBRARY DESTINATION ${TS_INSTALL_DIR} RUNTIME DESTINATION ${TS_INSTALL_DIR})
endfunction()

# A program or library the tests load by name, kept out of the program
# directory: NAME.so in the test program directory (or DIRECTORY), which the
# harness searches after the program directory.
#   ts_test_module(NAME SOURCES ... [LIBS ...] [RESOURCES script.rc] [DIRECTORY dir])
function(ts_test_module name)
  cmake_parse_arguments(M "" "RESOURCES;DIRECTORY" "SOURCES;LIBS" ${ARGN})
  set(extra)
  if(M_RESOURCES)
    set(extra RESOURCES ${M_RESOURCES})
  endif()
  ts_module(${name} SOURCES ${M_SOURCES} LIBS ${M_LIBS} ${extra} NO_INSTALL)
  if(NOT M_DIRECTORY)
    set(M_DIRECTORY ${TS_TEST_PROGRAM_DIR})
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${M_DIRECTORY})
endfunction()

# A program of the suite: its module NAME.so (target NAME_module, with a
# WinMain) and the launcher executable NAME that boots a session and runs it.
# SUMMARY and ARGUMENTS are what its --help (and so its manual page) says.
# Its manual page is made from --help; DESKTOP installs its desktop entry and
# icons (resources/desktop).
#   ts_program(NAME SOURCES ... [LIBS ...] [RESOURCES script.rc]
#              [SUMMARY "one sentence"] [ARGUMENTS "[FILE]..."] [DESKTOP])
function(ts_program name)
  cmake_parse_arguments(P "DESKTOP" "RESOURCES;SUMMARY;ARGUMENTS" "SOURCES;LIBS" ${ARGN})
  set(extra)
  if(P_RESOURCES)
    set(extra RESOURCES ${P_RESOURCES})
  endif()
  ts_module(${name}_module SOURCES ${P_SOURCES} LIBS ${P_LIBS} ${extra})
  set_target_properties(${name}_module PROPERTIES OUTPUT_NAME ${name})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/platform/launcher/main.cpp)
  target_compile_definitions(${name} PRIVATE TS_LAUNCH_MODULE="${name}" TS_LAUNCH_SUMMARY="${P_SUMMARY}"
    TS_LAUNCH_ARGUMENTS="${P_ARGUMENTS}" TS_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${name} PRIVATE tslauncher)
  add_dependencies(${name} ${name}_module)
  # Installed, the launcher is linked into bin/; it finds its program
  # directory through the link.
  ts_install(${name})
  file(RELATIVE_PATH target /prefix/bin /prefix/${TS_INSTALL_DIR}/${name})
  install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK ${target} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name}\" SYMBOLIC)")
  ts_manual_page(${name} "${P_SUMMARY}")
  if(P_DESKTOP)
    ts_desktop_entry(${name})
  endif()
endfunction()

# The manual page of a program, made by help2man from its --help and
# --version, installed in share/man/man1.
function(ts_manual_page name summary)
  find_program(TS_HELP2MAN help2man REQUIRED)
  set(page ${CMAKE_BINARY_DIR}/man/${name}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${TS_HELP2MAN} --no-info --section=1 --name=${summary} --output=${page} $<TARGET_FILE:${name}>
    DEPENDS ${name}
    COMMENT "Writing the manual page of ${name}" VERBATIM)
  add_custom_target(${name}_manual ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION share/man/man1)
endfunction()

# The desktop entry of a program and its icons in the hicolor theme, so the
# desktop's menus and file manager offer it for the pictures it opens.
function(ts_desktop_entry name)
  set(desktop ${CMAKE_SOURCE_DIR}/resources/desktop)
  install(FILES ${desktop}/${name}.desktop DESTINATION share/applications)
  foreach(size 32x32 64x64)
    install(FILES ${desktop}/icons/${size}/${name}.png DESTINATION share/icons/hicolor/${size}/apps)
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest.
#   ts_test(NAME SOURCES ... [LIBS ...] [LABELS ...] [DEPENDS targets...])
# LABELS "slow" keeps a test out of the sanitizer run; "threads" marks the
# scheduler's and the window system's tests, which the thread sanitizer runs
# (tasks are threads that hand one baton over). A program whose cases
# passed but some skipped shows as skipped, not as passed.
function(ts_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} tstestsupport tstestmain GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    TS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TS_PROGRAM_DIR="${TS_PROGRAM_DIR}"
    TS_TEST_PROGRAM_DIR="${TS_TEST_PROGRAM_DIR}" TS_HOST_TOOL_DIR="${TS_HOST_TOOL_DIR}"
    TS_SHARED_DATA="${TS_SHARED_DATA}")
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  ts_test_properties(${name} LABELS ${T_LABELS})
endfunction()

# The properties every registered test has: its labels, a time limit, and the
# line by which a test program says that some of its cases skipped.
function(ts_test_properties name)
  cmake_parse_arguments(T "" "" "LABELS" ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 600
    SKIP_REGULAR_EXPRESSION "ts-test: [0-9]+ of [0-9]+ tests skipped")
endfunction()

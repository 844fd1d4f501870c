# Helpers shared by every folder's CMakeLists.

# korvo_library(<target> DIR <folder> [RECURSE] [DEPS <targets...>])
# One static library per subsystem folder, built from every .cpp in it (with
# RECURSE also in its topic subfolders; otherwise not in subfolders). A folder with no sources yet becomes an interface target so
# its dependants link the same way before and after it grows.
function(korvo_library target)
  cmake_parse_arguments(ARG "RECURSE" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    korvo_unity(${target} ${KORVO_UNITY_LIBS})
    korvo_one_unit(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# korvo_unity(<target> <batch>)
# Compiles a target's files several to a unit (0: each apart). Most of a
# file's compile time is the standard library's headers and what they
# instantiate; in a unit they are read once. File-local names (anonymous
# namespaces, aliases) must therefore be unique within a target.
function(korvo_unity target batch)
  if(batch)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# korvo_one_unit(<target>)
# The check that every file of a library compiles in one unit with all the
# others (`one_unit_check`, which `bash build.sh test` builds): a file-local
# name two files of the library both define fails it, whichever unity batches
# the build happens to put them in. Syntax only, with the library's own flags
# (its includes, definitions and options as they stand once every folder has
# added its links), warnings off: the library's own build reports those. The
# launcher leaves an empty object where the build expects one, so a check
# runs again only when a file of its unit changes.
function(korvo_one_unit target)
  get_target_property(sources ${target} SOURCES)
  set(text "// Every file of ${target} in one unit (cmake/korvo.cmake, korvo_one_unit).\n")
  foreach(source ${sources})
    string(APPEND text "#include \"${source}\"\n")
  endforeach()
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}_one_unit.cpp)
  file(GENERATE OUTPUT ${unit} CONTENT "${text}")
  add_library(${target}_one_unit OBJECT EXCLUDE_FROM_ALL ${unit})
  set_target_properties(${target}_one_unit PROPERTIES
    UNITY_BUILD OFF
    CXX_COMPILER_LAUNCHER "sh;${PROJECT_SOURCE_DIR}/cmake/syntax_only.sh")
  target_include_directories(${target}_one_unit PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target}_one_unit PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${target}_one_unit PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -fsyntax-only -w)
  if(NOT TARGET one_unit_check)
    add_custom_target(one_unit_check)
  endif()
  add_dependencies(one_unit_check ${target}_one_unit)
endfunction()

# korvo_test(<name> DIR <folder> DEPS <targets...> [LABELS <labels...>])
# One GoogleTest executable per test folder; every TEST becomes a ctest case
# with a time limit, so that no test can wait for ever. Windowing test
# programs (label gui) also get the guard that ends unannounced modal loops.
function(korvo_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;LABELS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if("gui" IN_LIST ARG_LABELS)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/gui/modal_guard.cpp)
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} korvo_testsupport GTest::gmock)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  if(NOT "gui" IN_LIST labels)
    set_property(GLOBAL APPEND PROPERTY KORVO_UNIT_TEST_TARGETS ${name})
  endif()
  # Test code is compiled without optimisation (KORVO_TEST_FLAGS): optimising
  # the test framework's expansions took about half of a test file's build
  # time, and the code under test keeps the build's optimisation. (A
  # precompiled test framework saved nothing: loading it cost what parsing did.)
  target_compile_options(${name} PRIVATE ${KORVO_TEST_FLAGS})
  # Test files are compiled several to a unit: the test framework's headers,
  # which most of a test file's compile time goes to, are then read once per
  # unit. Files whose file-local names clash with another's stay apart.
  if(KORVO_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVO_UNITY_TESTS})
    # A fixture in a file's anonymous namespace is fine once the files share a
    # unit; the compiler's warning about it assumes a header.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    foreach(source ${sources})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${source})
      if(rel IN_LIST KORVO_UNITY_APART)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  # Case names are the tests' own (a name generator where a case is more than
  # a number), never the printed bytes of a parameter, so they stay the same
  # from build to build and can be chosen with ctest -R.
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${labels}" TIMEOUT 60
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

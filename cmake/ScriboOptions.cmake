# Compile options shared by every target of the project: link scribo_options to get them.
add_library(scribo_options INTERFACE)
target_compile_options(scribo_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor)
if(SCRIBO_WERROR)
  target_compile_options(scribo_options INTERFACE -Werror)
endif()

set(SCRIBO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
if(SCRIBO_SANITIZE)
  target_compile_options(scribo_options INTERFACE ${SCRIBO_SANITIZER_FLAGS})
  target_link_options(scribo_options INTERFACE -fsanitize=address,undefined)
endif()

# scribo_add_gtest(NAME name SOURCES a.cpp ... LIBS lib ... [LABELS unit|x11|e2e|slow])
# Builds one GoogleTest program into the test folder and registers its cases with CTest under one
# label, which says what a run needs and how long it takes (ctest -L unit is the quick run):
#   unit  no display, no other program, seconds (the default)
#   x11   starts a private X server (Xvfb), perhaps a window manager
#   e2e   real programs of the build end to end, as processes of their own
#   slow  minutes: the soak through the whole tree, the engine cross-built for Windows
# SERIAL runs its cases alone, for programs whose peers miss their deadlines beside a loaded suite.
function(scribo_add_gtest)
  cmake_parse_arguments(T "SERIAL" "NAME;LABELS" "SOURCES;LIBS" ${ARGN})
  if(NOT SCRIBO_BUILD_TESTS)
    return()
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} scribo_options GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SCRIBO_TEST_DIR})
  # The source tree is compiled in (a list of variables does not survive test discovery); the
  # program folder comes through the environment, as it does for the programs. The configuration
  # folder is the build's own, so no test reads or writes the user's settings (a second property,
  # since a list in one property loses every item after the first).
  target_compile_definitions(${T_NAME} PRIVATE SCRIBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SCRIBO_HOME=${SCRIBO_PROGRAM_DIR}/"
               ENVIRONMENT_MODIFICATION "SCRIBO_CONFIG_HOME=set:${CMAKE_BINARY_DIR}/test-config/"
               LABELS ${T_LABELS}
               RUN_SERIAL ${T_SERIAL})
endfunction()

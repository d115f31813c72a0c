# Shared build settings for the project's own targets.

# Adds a folder when it has a CMakeLists.txt, so subsystems can arrive one at a time.
# PASO_SKIP_DIRS (a list of folder names) leaves folders out of a local build.
function(paso_optional_subdirectory dir)
  get_filename_component(leaf ${dir} NAME)
  if(leaf IN_LIST PASO_SKIP_DIRS)
    return()
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Warnings are errors in project code; third-party headers come in as SYSTEM through their targets.
function(paso_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# A test binary registered with CTest under a label, run from the build's bin folder.
function(paso_add_gtest name label)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  paso_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # Window and sound tests run without a display or a sound card under plain ctest too. One variable
  # per property: the discovered tests' properties cannot carry a list.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    PROPERTIES LABELS ${label} TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT SDL_VIDEODRIVER=offscreen
      ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy
    DISCOVERY_TIMEOUT 60)
endfunction()

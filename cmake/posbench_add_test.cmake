# posbench_add_test(NAME LABEL label
#                   SOURCES files... [LIBRARIES targets...] [DEFINITIONS defs...]
#                   [DEPENDS targets...] [BUILD_ONLY])
# posbench_add_test(NAME LABEL label COMMAND command args... [TIMEOUT seconds])
#
# The one way a test is added. With SOURCES: a GoogleTest program linked with the shared
# test helpers (tests/support), whose cases CTest discovers, or on Windows a program
# that scripts/test-windows.sh runs under Wine; BUILD_ONLY builds it without registering
# it (a program another script runs). With COMMAND: a script run by CTest, where exit
# code 77 means skipped (a peer program that is not installed).
function(posbench_add_test name)
  cmake_parse_arguments(arg "BUILD_ONLY" "LABEL;TIMEOUT"
                        "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;COMMAND" ${ARGN})
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "posbench_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_LABEL AND NOT arg_BUILD_ONLY)
    message(FATAL_ERROR "posbench_add_test(${name}) needs a LABEL")
  endif()

  if(arg_COMMAND)
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} SKIP_RETURN_CODE 77)
    if(arg_TIMEOUT)
      set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
    return()
  endif()

  add_executable(${name} ${arg_SOURCES})
  # A path from the root of the drive on Windows too (Wine's Z: is /).
  target_compile_definitions(${name} PRIVATE
    POSBENCH_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden" ${arg_DEFINITIONS})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} posbench_test_support
    GTest::gtest_main GTest::gmock)
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  if(arg_BUILD_ONLY)
    return()
  endif()
  # CTest discovery would run a Windows program at build time.
  if(NOT WIN32)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${arg_LABEL})
  endif()
endfunction()

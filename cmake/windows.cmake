# The Windows build: the same areas without the virtual devices (Linux programs), the
# device-name commands of posbench-devices (only check is offered there), the
# benchmarks and the fuzz targets. GoogleTest is built from Debian's sources.
if(NOT POSBENCH_HOST_TOOLS)
  message(FATAL_ERROR "POSBENCH_HOST_TOOLS must name the host build of the "
                      "generators (scripts/build-windows.sh builds them)")
endif()

set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(posbench_areas
  platform/base platform/comm platform/ui platform/sound platform/launch
  serial shell scale printer devices/drawer tools assets tests bench/win32)

enable_language(RC)

# A Windows program of ours: no console window, and its resource script (templates 100
# and 102, icon 128, string 101, the version record) written from the program's own
# resources by the host tool beside them (PROGRAM_resource_script, built in the same
# folder of the host build), then compiled by windres.
function(posbench_windows_program target program)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${program}_resources)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(tool ${POSBENCH_HOST_TOOLS}/${folder}/${program}_resource_script)
  add_custom_command(
    OUTPUT ${dir}/${program}.rc ${dir}/${program}_128.ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${tool} ${dir}
    DEPENDS ${tool}
    COMMENT "Writing the resource script of ${program}"
    VERBATIM)
  set_source_files_properties(${dir}/${program}.rc PROPERTIES
    OBJECT_DEPENDS ${dir}/${program}_128.ico)
  target_sources(${target} PRIVATE ${dir}/${program}.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
endfunction()

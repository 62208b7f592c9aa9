# velqor_program(<name> [SOURCES <file>...] [USES <package>...] [LIBRARIES <library>...]
#                [BUILD_MODE <mode>] [VERSION <version>] [CATALOG_ORIGIN <origin>] [PUBLIC_KEYS <folder>])
#
# The program bin/<name>. The last four replace the VELQOR_ settings of those names, at the cost of one small source.
function(velqor_program name)
  set(settings BUILD_MODE VERSION CATALOG_ORIGIN PUBLIC_KEYS)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "${settings}" "SOURCES;USES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  velqor_link(${name} "${arg_USES}" "${arg_LIBRARIES}")
  set(variant FALSE)
  foreach(setting IN LISTS settings)
    if(DEFINED arg_${setting})
      set(VELQOR_${setting} ${arg_${setting}})
      set(variant TRUE)
    endif()
  endforeach()
  if(variant)
    velqor_add_settings(${name})
  endif()
endfunction()

# The launcher may lie beside a patch loader named like a system DLL, and system DLLs import some of those names
# themselves. So it loads none before main has restricted the search: these import libraries load theirs on first use.
if(WIN32)
  set(VELQOR_DELAY_LIBRARIES ${PROJECT_BINARY_DIR}/delayed)
  string(REGEX REPLACE "-nm$" "" toolchain ${CMAKE_NM})
  block()
    foreach(dll IN LISTS VELQOR_SYSTEM_DLLS)
      set(library ${VELQOR_DELAY_LIBRARIES}/lib${dll}.a)
      set(tool ${PROJECT_SOURCE_DIR}/tools/delay-library)
      add_custom_command(OUTPUT ${library} COMMAND ${tool} ${toolchain} ${dll} ${library} DEPENDS ${tool})
      list(APPEND libraries ${library})
    endforeach()
    add_custom_target(delay_libraries DEPENDS ${libraries})
  endblock()
endif()

# velqor_launcher(<name> <what velqor_program takes>...)
#
# The launcher itself, or a variant of it, as bin/<name>.exe. A main function among the SOURCES replaces its own.
function(velqor_launcher name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION" "")
  if(NOT DEFINED arg_VERSION)
    set(arg_VERSION ${VELQOR_VERSION})
  endif()
  if(NOT arg_VERSION MATCHES "^v?([0-9]+)\\.([0-9]+)\\.([0-9]+)")
    message(FATAL_ERROR "The launcher's version must start with three numbers, as in 1.2.3, not \"${arg_VERSION}\".")
  endif()
  set(VERSION_NUMBERS ${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0)
  set(VERSION ${arg_VERSION})
  set(folder ${PROJECT_SOURCE_DIR}/src/launcher)
  set(resources ${CMAKE_CURRENT_BINARY_DIR}/generated/${name}.rc)
  configure_file(${folder}/launcher.rc.in ${resources} @ONLY)
  set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS "${folder}/launcher.manifest;${VELQOR_ICON}")

  velqor_program(${name} ${arg_UNPARSED_ARGUMENTS} VERSION ${VERSION} USES launcher
                 SOURCES ${resources} ${folder}/stack_guard.cpp)
  set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  # With each section on a page of its own, the file can be mapped as it is: fonts and code cost no private memory.
  target_link_options(${name} PRIVATE -s -Wl,--file-alignment=4096)
  target_link_directories(${name} PRIVATE ${VELQOR_DELAY_LIBRARIES})
  add_dependencies(${name} artwork delay_libraries)
endfunction()

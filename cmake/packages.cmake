# Links <target> with packages and with libraries, third-party or the system's.
function(velqor_link target packages libraries)
  # An unknown name is for the layer check to report; here it would stop the build of every other package too.
  list(TRANSFORM packages REPLACE ".+" "$<TARGET_NAME_IF_EXISTS:velqor_\\0>")
  target_link_libraries(${target} PUBLIC ${packages})
  foreach(library IN LISTS libraries)
    if(TARGET library::${library})
      target_link_libraries(${target} PUBLIC library::${library})
    elseif(WIN32)
      target_link_libraries(${target} PUBLIC ${library})
    endif()
  endforeach()
endfunction()

# velqor_library(<name> [SOURCES <file>...] [USES <package>...] [LIBRARIES <library>...])
#
# The target velqor_<name>, which others reach as USES <name>.
function(velqor_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;LIBRARIES")
  if(NOT arg_SOURCES)
    set(arg_SOURCES ${PROJECT_BINARY_DIR}/generated/empty.cpp)
    file(CONFIGURE OUTPUT ${arg_SOURCES} CONTENT "")
  endif()
  add_library(velqor_${name} STATIC ${arg_SOURCES})
  velqor_link(velqor_${name} "${arg_USES}" "${arg_LIBRARIES}")
endfunction()

# velqor_package(<name> [USES <package>...] [LIBRARIES <library>...])
#
# A library of all the sources in and below this folder. USES names every package whose headers they include. On Linux,
# the platform layer is only its headers.
function(velqor_package name)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR PARENT_PATH layer)
  if(WIN32 OR NOT layer PATH_EQUAL ${PROJECT_SOURCE_DIR}/src/platform)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  endif()
  velqor_library(${name} SOURCES ${sources} ${ARGN})
  if(NOT name IN_LIST VELQOR_HOT_PACKAGES)
    target_compile_options(velqor_${name} PRIVATE ${VELQOR_COLD_FLAGS})
  endif()
  target_compile_options(velqor_${name} PRIVATE ${VELQOR_PACKAGE_FLAGS})
endfunction()

# velqor_embed(<package> <namespace>::<Name> <file>)
#
# Defines `extern const std::string_view Name` as the bytes of a file, which may be the output of a custom command.
function(velqor_embed package symbol file)
  cmake_path(ABSOLUTE_PATH file)
  string(REGEX MATCH "^(.+)::(.+)$" symbol ${symbol})
  set(namespace ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  string(MAKE_C_IDENTIFIER ${symbol} label)
  if(WIN32)
    set(section ".rdata, \"dr\"")
  else()
    set(section .rodata)
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/generated/${label}.cpp)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed.cpp.in ${source} @ONLY)
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${file})
  target_sources(velqor_${package} PRIVATE ${source})
endfunction()

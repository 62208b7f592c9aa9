# The third-party libraries. They are a project of their own (libraries/), built into the user's cache folder once for
# each toolchain, so that every further build folder finds them ready.
set(recipe ${CMAKE_CURRENT_LIST_DIR}/libraries)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe}/CMakeLists.txt ${recipe}/sources.txt)
velqor_run(VELQOR_LIBRARY_SOURCES ${PROJECT_SOURCE_DIR}/tools/setup sources)

list(JOIN VELQOR_CODE_FLAGS " " flags)
file(READ ${recipe}/CMakeLists.txt instructions)
string(SHA256 fingerprint "${instructions} ${flags} ${CMAKE_CXX_COMPILER_VERSION}")
string(SUBSTRING ${fingerprint} 0 12 fingerprint)
set(built ${VELQOR_LIBRARY_SOURCES}/built/${VELQOR_PRESET}-${fingerprint})

file(LOCK ${built}.lock)
if(NOT EXISTS ${built}/finished)
  message(NOTICE "== Compiling the libraries for ${VELQOR_PRESET}")
  file(REMOVE_RECURSE ${built})
  velqor_run(log ${CMAKE_COMMAND} -S ${recipe} -B ${built} -G Ninja -Wno-dev
             --toolchain ${CMAKE_CURRENT_LIST_DIR}/toolchains/${VELQOR_PRESET}.cmake
             -DSOURCES=${VELQOR_LIBRARY_SOURCES} -DCMAKE_C_FLAGS=${flags} -DCMAKE_CXX_FLAGS=${flags})
  velqor_run(log ${CMAKE_COMMAND} --build ${built})
  file(TOUCH ${built}/finished)
endif()
file(LOCK ${built}.lock RELEASE)

include(${built}/targets.cmake)

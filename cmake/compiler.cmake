set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Paths relative to the checkout let checkouts share their objects.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 ${CCACHE})
endif()

# For the libraries as well as for our own code. A section for each function lets the linker drop what is not called.
set(VELQOR_CODE_FLAGS ${VELQOR_TARGET_FLAGS} -ffunction-sections)
if(VELQOR_FUZZ)
  list(APPEND VELQOR_CODE_FLAGS -fsanitize=fuzzer-no-link)
endif()
add_compile_options(${VELQOR_CODE_FLAGS} -pipe)
add_link_options(${VELQOR_TARGET_FLAGS} -Wl,--gc-sections)
include_directories(${PROJECT_SOURCE_DIR}/src)

add_compile_options(-Wall -Wextra -Werror -Wimplicit-fallthrough -Wno-missing-field-initializers)

# Unless it is inlined, GCC 12 emits a second std::type_info::operator== beside the library's own.
set(VELQOR_UNINLINED_TYPE_INFO -Wl,--allow-multiple-definition)

if(VELQOR_TESTS OR NOT WIN32)
  add_compile_options(-O1)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
else()
  add_compile_options(-O2)

  # A release is compiled for size, but for the packages that work through pixels or whole catalogs. No package throws
  # or catches, so none needs to be unwound. Link-time optimisation is out: it crashes GCC 12 for this target.
  set(VELQOR_COLD_FLAGS -Os)
  set(VELQOR_HOT_PACKAGES encoding engine json text ui_theme)
  set(VELQOR_PACKAGE_FLAGS -fno-exceptions -fno-asynchronous-unwind-tables)
  add_link_options(${VELQOR_UNINLINED_TYPE_INFO})
endif()

if(WIN32)
  # GCC 12 raises these falsely inside std::string, std::vector and std::optional.
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                      -Wno-stringop-overread -Wno-free-nonheap-object)
  add_link_options(-static -Wl,--dynamicbase,--nxcompat,--no-insert-timestamp)
  if(VELQOR_TESTS)
    add_compile_options(-fsanitize=undefined -fsanitize-undefined-trap-on-error)
  endif()

  # Every program may call these; it imports only those that it does call.
  set(VELQOR_SYSTEM_DLLS advapi32 bcrypt comdlg32 crypt32 gdi32 imm32 ole32 shell32 user32 winhttp)
  list(JOIN VELQOR_SYSTEM_DLLS " -l" system_libraries)
  set(CMAKE_CXX_STANDARD_LIBRARIES "-l${system_libraries} -luuid -lkernel32 -lmingwex -lmsvcrt -lntdll")
else()
  add_compile_options(-fdata-sections)
  add_link_options(-fuse-ld=lld)
endif()

# The resource compiler takes none of the options above.
string(REGEX REPLACE "<(DEFINES|INCLUDES|FLAGS)>" "" CMAKE_RC_COMPILE_OBJECT "${CMAKE_RC_COMPILE_OBJECT}")

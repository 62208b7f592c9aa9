# What differs between one service's launcher and another's.
set(VELQOR_BUILD_MODE development CACHE STRING "production or development")
set(VELQOR_VERSION 0.3.7 CACHE STRING "The launcher's version")
set(VELQOR_CATALOG_ORIGIN http://127.0.0.1:8737 CACHE STRING "Scheme, host and port of the catalog service")
set(VELQOR_PUBLIC_KEYS "" CACHE PATH "Folder with patch.pem, launcher.pem and module.pem; empty for throw-away keys")
set(VELQOR_SITE_NAME velqor.example CACHE STRING "The site that the Support button names")
set(VELQOR_SUPPORT_URL https://velqor.example/support CACHE STRING "The page that the Support button opens")

set(VELQOR_DEVELOPMENT_KEYS ${PROJECT_SOURCE_DIR}/build/keys)

# A host that exists nowhere. Each test reaches its own catalog service under that name, through HTTPS_PROXY.
set(VELQOR_TEST_ORIGIN https://catalog.velqor.test)
if(VELQOR_TESTS)
  set(VELQOR_CATALOG_ORIGIN ${VELQOR_TEST_ORIGIN})
endif()

if(NOT VELQOR_BUILD_MODE MATCHES "^(production|development)$")
  message(FATAL_ERROR "VELQOR_BUILD_MODE must be production or development, not \"${VELQOR_BUILD_MODE}\".")
endif()
if(NOT VELQOR_CATALOG_ORIGIN MATCHES "^https?://[^/?#@ ]+$")
  message(FATAL_ERROR "VELQOR_CATALOG_ORIGIN must be a scheme, a host and at most a port, such as "
                      "https://patches.example, not \"${VELQOR_CATALOG_ORIGIN}\".")
endif()
if(VELQOR_BUILD_MODE STREQUAL production)
  if(NOT VELQOR_PUBLIC_KEYS OR VELQOR_PUBLIC_KEYS PATH_EQUAL VELQOR_DEVELOPMENT_KEYS)
    message(FATAL_ERROR "A production build needs keys of its own: set VELQOR_PUBLIC_KEYS to a folder with "
                        "patch.pem, launcher.pem and module.pem.")
  endif()
  if(NOT VELQOR_CATALOG_ORIGIN MATCHES "^https://")
    message(FATAL_ERROR "A production build needs an https VELQOR_CATALOG_ORIGIN, not \"${VELQOR_CATALOG_ORIGIN}\".")
  endif()
endif()

if(VELQOR_TESTS OR NOT VELQOR_PUBLIC_KEYS)
  velqor_run(VELQOR_DEVELOPMENT_KEYS ${PROJECT_SOURCE_DIR}/tools/setup keys)
endif()
if(NOT VELQOR_PUBLIC_KEYS)
  set(VELQOR_PUBLIC_KEYS ${VELQOR_DEVELOPMENT_KEYS})
endif()

# Reads an RSA public key of the given size as <variable>_BLOB, a CryptoAPI blob in hexadecimal, and <variable>_SPKI,
# its SubjectPublicKeyInfo in unpadded base64url.
function(velqor_read_key variable file bits)
  set(converted ${CMAKE_CURRENT_BINARY_DIR}/key.blob)
  execute_process(COMMAND openssl rsa -pubin -in ${file} -outform "MS PUBLICKEYBLOB" -out ${converted}
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    file(SIZE ${converted} size)
  endif()
  math(EXPR expected "20 + ${bits} / 8")
  if(failed OR NOT size EQUAL expected)
    message(FATAL_ERROR "${file} must be an RSA public key of ${bits} bits, in PEM form.")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})

  file(READ ${converted} blob HEX)
  string(REPLACE 0602000000a40000 0602000000240000 blob ${blob}) # CALG_RSA_KEYX becomes CALG_RSA_SIGN.
  set(${variable}_BLOB ${blob} PARENT_SCOPE)

  velqor_run(pem openssl pkey -pubin -in ${file})
  string(REGEX REPLACE "-----[A-Z ]+-----|[\n=]" "" spki "${pem}")
  string(REPLACE + - spki ${spki})
  string(REPLACE / _ spki ${spki})
  set(${variable}_SPKI ${spki} PARENT_SCOPE)
endfunction()

# velqor_add_settings(<target>): generates the source that defines base/buildinfo from the VELQOR_ variables in scope.
function(velqor_add_settings target)
  velqor_read_key(PATCH ${VELQOR_PUBLIC_KEYS}/patch.pem 3072)
  velqor_read_key(LAUNCHER ${VELQOR_PUBLIC_KEYS}/launcher.pem 3072)
  velqor_read_key(MODULE ${VELQOR_PUBLIC_KEYS}/module.pem 2048)
  string(REGEX REPLACE "(..)" "0x\\1," MODULE_HEADER ${MODULE_BLOB})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/generated/${target}_buildinfo.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/src/base/buildinfo/buildinfo.cpp.in ${source} @ONLY ESCAPE_QUOTES)
  target_sources(${target} PRIVATE ${source})
endfunction()

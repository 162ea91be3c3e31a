# Third-party libraries, found the ordinary way on each target.
option(DIRSCRY_BENCH "Build the benchmarks (native target only)" ON)
# Linux: libdeflate and the C++ runtime are linked into the program (glibc
# stays shared). Most runs use neither, and loading and relocating the shared
# ones was most of a quick run's start-up; see bench/README.md. ON links the
# shared libraries instead. libcrypto and ICU are linked in neither case:
# the digests open libcrypto.so.3, and the locale sorts of non-ASCII names,
# the language names and the code pages ICU's libicuuc and libicui18n, on
# first use. Only their headers are needed to build.
option(DIRSCRY_SHARED_LIBS "Linux: link libdeflate and libstdc++ as shared libraries" OFF)

if(WIN32)
  # GoogleTest is built from Debian's source package for the cross target.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
    add_library(GTest::gmock ALIAS gmock)
  endif()

  # xxHash is header-only; the cross compiler must not see /usr/include, so it
  # gets a private include directory holding a copy of the one header.
  find_file(DIRSCRY_XXHASH_HEADER xxhash.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(xxhash_dir ${CMAKE_BINARY_DIR}/generated/xxhash)
  file(MAKE_DIRECTORY ${xxhash_dir})
  configure_file(${DIRSCRY_XXHASH_HEADER} ${xxhash_dir}/xxhash.h COPYONLY)
  add_library(dirscry_xxhash INTERFACE)
  target_include_directories(dirscry_xxhash SYSTEM INTERFACE ${xxhash_dir})
else()
  find_package(GTest REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
  pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
  pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
  pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
  add_library(dirscry_xxhash INTERFACE)
  target_include_directories(dirscry_xxhash SYSTEM INTERFACE ${XXHASH_INCLUDE_DIRS})
endif()
target_compile_definitions(dirscry_xxhash INTERFACE XXH_INLINE_ALL)
include(GoogleTest)

# syscall_batch: the per-file system calls of -l, -vi and --depth, plain and
# batched through io_uring (see "Batching system calls" in README.md). Built
# only where liburing's development files are installed.
find_package(Threads REQUIRED)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(LIBURING QUIET IMPORTED_TARGET liburing)
endif()
if(LIBURING_FOUND)
  add_executable(syscall_batch ${CMAKE_CURRENT_LIST_DIR}/syscall_batch.cpp)
  dirscry_warnings(syscall_batch)
  target_link_libraries(syscall_batch PRIVATE PkgConfig::LIBURING Threads::Threads)
else()
  message(STATUS "liburing not found: bench/syscall_batch is not built")
endif()

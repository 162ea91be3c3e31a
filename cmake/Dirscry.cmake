# Helpers shared by the rooms of src/.

function(dirscry_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports false -Wrestrict overlaps inside std::string's operator+
  # when optimising (GCC bug 105329); the warning says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# The C++ runtime as the program links it: linked in on Linux (glibc stays
# shared) unless DIRSCRY_SHARED_LIBS; the Windows toolchain links every
# library statically anyway.
function(dirscry_link_runtime target)
  if(NOT WIN32 AND NOT DIRSCRY_SHARED_LIBS)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# dirscry_room(NAME [DEPENDS room...] [LIBS target...])
# Builds every *.cpp of the room's folder (tests excluded) into the static
# library dirscry_NAME, and every *_test.cpp into the unit-test program
# NAME_test, registered with CTest. Adding a file needs no edit here.
function(dirscry_room name)
  cmake_parse_arguments(ROOM "" "" "DEPENDS;LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(APPEND sources ${ROOM_EXTRA_SOURCES})
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/empty_room.cpp)
    file(WRITE ${empty} "// This room has no code yet.\n")
    set(sources ${empty})
  endif()
  add_library(dirscry_${name} STATIC ${sources})
  dirscry_warnings(dirscry_${name})
  target_include_directories(dirscry_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep ${ROOM_DEPENDS})
    target_link_libraries(dirscry_${name} PUBLIC dirscry_${dep})
  endforeach()
  target_link_libraries(dirscry_${name} PUBLIC ${ROOM_LIBS})
  if(tests)
    add_executable(${name}_test ${tests})
    dirscry_warnings(${name}_test)
    target_link_libraries(${name}_test PRIVATE dirscry_${name} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

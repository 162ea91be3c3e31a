# The floor of a run's start-up: a program of ours that loads the same shared
# libraries as dirscry and only prints. bench/startup.sh compares the two.
add_executable(startup_floor ${CMAKE_CURRENT_LIST_DIR}/startup_floor.cpp)
dirscry_warnings(startup_floor)
target_link_libraries(startup_floor PRIVATE PkgConfig::ICU PkgConfig::LIBCRYPTO PkgConfig::LIBDEFLATE)

# The floor of a run's start-up: a C++ program that loads only the C++
# runtime and prints. bench/startup.sh compares dirscry's quick runs with two
# builds of it: startup_floor, linked the way the program is
# (dirscry_link_runtime), and startup_floor_shared, linked as any C++ program
# is, the runtime shared.
add_executable(startup_floor ${CMAKE_CURRENT_LIST_DIR}/startup_floor.cpp)
dirscry_warnings(startup_floor)
dirscry_link_runtime(startup_floor)
add_executable(startup_floor_shared ${CMAKE_CURRENT_LIST_DIR}/startup_floor.cpp)
dirscry_warnings(startup_floor_shared)

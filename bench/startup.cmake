# The floor of a run's start-up: a C++ program that loads only the C++
# runtime and prints. bench/startup.sh compares dirscry's quick runs with it.
add_executable(startup_floor ${CMAKE_CURRENT_LIST_DIR}/startup_floor.cpp)
dirscry_warnings(startup_floor)
# Linked as any C++ program is, the runtime shared, whatever the program's
# own linking.

# search_each_count: a streaming consumer of the searcher that only counts,
# for bench/walk.sh to measure the search side's time and peak memory.
add_executable(search_each_count ${CMAKE_CURRENT_LIST_DIR}/search_each_count.cpp)
dirscry_warnings(search_each_count)
target_link_libraries(search_each_count PRIVATE dirscry_search)

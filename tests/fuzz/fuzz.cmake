# libFuzzer targets, built only with -DVRK_BUILD_FUZZ=ON and clang, e.g.
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVRK_BUILD_FUZZ=ON -DVRK_BUILD_TESTS=OFF \
#       -DVRK_BUILD_BENCH=OFF
#   cmake --build build-fuzz --target fuzzers
#   build-fuzz/tests/fuzz_reply_collection -runs=200000
# They need only the exchange, which has no widgets, so only its sources are instrumented here
# (in this build tree of its own) instead of the whole of vrkcore.
if(NOT VRK_BUILD_FUZZ)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VRK_BUILD_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()

set(VRK_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
file(GLOB VRK_FUZZ_EXCHANGE CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/exchange/*.cpp)
add_library(vrkexchange_fuzz STATIC ${VRK_FUZZ_EXCHANGE})
target_include_directories(vrkexchange_fuzz PUBLIC ${PROJECT_SOURCE_DIR}/src
                                                   ${CMAKE_CURRENT_LIST_DIR}/../support)
target_compile_options(vrkexchange_fuzz PUBLIC ${VRK_FUZZ_FLAGS})
target_link_libraries(vrkexchange_fuzz PUBLIC Qt5::Core Qt5::SerialPort)

add_custom_target(fuzzers)
file(GLOB VRK_FUZZERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_*.cpp)
foreach(fuzz_source ${VRK_FUZZERS})
    get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
    add_executable(${fuzz_name} ${fuzz_source})
    target_link_libraries(${fuzz_name} PRIVATE vrkexchange_fuzz)
    target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(fuzzers ${fuzz_name})
endforeach()

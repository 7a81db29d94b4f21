# Link needs of single tests beyond the common support library, and the fuzz targets.

find_package(PkgConfig REQUIRED)

if(TARGET tst_interop_libmodbus)
    pkg_check_modules(LIBMODBUS REQUIRED IMPORTED_TARGET libmodbus)
    target_link_libraries(tst_interop_libmodbus PRIVATE PkgConfig::LIBMODBUS)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz.cmake OPTIONAL)

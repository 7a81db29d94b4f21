# Link needs of single tests beyond the common support library.

find_package(PkgConfig REQUIRED)

if(TARGET tst_interop_libmodbus)
    pkg_check_modules(LIBMODBUS REQUIRED IMPORTED_TARGET libmodbus)
    target_link_libraries(tst_interop_libmodbus PRIVATE PkgConfig::LIBMODBUS)
endif()

# Tests may build a generated form on a bare window (#include "ui_mainwindow.h"): let uic find the
# forms for them.
foreach(test_source ${VRK_TESTS})
    get_filename_component(test_name ${test_source} NAME_WE)
    set_target_properties(${test_name} PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/mainwindow)
endforeach()

# The link test checks that the help action opens the configured page.
if(TARGET tst_seriallink)
    target_compile_definitions(tst_seriallink PRIVATE VRK_HELP_URL="${VRK_HELP_URL}")
endif()

# The live window's dials are compared with a drawing kept in tests/data.
if(TARGET tst_realtimes)
    target_compile_definitions(tst_realtimes PRIVATE VRK_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
endif()

# The program on stage against the stand-in, for the operator's guide's pictures
# (scripts/screenshots.sh). Not a test.
add_executable(vrk_stage ${CMAKE_CURRENT_LIST_DIR}/stage/vrkstage.cpp)
target_link_libraries(vrk_stage PRIVATE vrktestsupport)

# Tests may build a generated form on a bare window (#include "ui_mainwindow.h"): let uic find the
# forms for them.
foreach(test_source ${VRK_TESTS})
    get_filename_component(test_name ${test_source} NAME_WE)
    set_target_properties(${test_name} PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/mainwindow)
endforeach()

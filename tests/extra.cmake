# The form tests build the generated form class on a bare window: let uic find the form for them.
foreach(form_test tst_mainform tst_formstate)
    if(TARGET ${form_test})
        set_target_properties(${form_test} PROPERTIES
            AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/mainwindow)
    endif()
endforeach()

# tavelin_add_test(NAME [WINDOW] SOURCES... LIBS ...): one GoogleTest executable per
# unit. A WINDOW test shows real windows: it runs where users run, on the X display
# that test.sh starts (xcb under Xvfb), and never beside another window test, so that
# focus and key delivery are its own. The others need no window and run offscreen.
find_package(GTest REQUIRED)
# The web engine refuses its sandbox as root, which the tests and CI run as.
set(TAVELIN_WINDOW_TEST_ENV "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8;QTWEBENGINE_DISABLE_SANDBOX=1")
function(tavelin_window_test_properties test)
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${TAVELIN_WINDOW_TEST_ENV}" RESOURCE_LOCK x-display)
endfunction()

function(tavelin_add_test name)
    cmake_parse_arguments(T "WINDOW" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    tavelin_warnings(${name})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        TAVELIN_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
    if(T_WINDOW)
        tavelin_window_test_properties(${name})
    endif()
endfunction()

# tavelin_add_fuzz(NAME SOURCES... LIBS ... [SECONDS n]): a libFuzzer target that the
# suite runs briefly over its seed corpus.
function(tavelin_add_fuzz name)
    cmake_parse_arguments(F "" "SECONDS;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT TAVELIN_FUZZ)
        return()
    endif()
    if(NOT F_SECONDS)
        set(F_SECONDS 20)
    endif()
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -g)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    set(seeds "")
    if(F_CORPUS)
        set(seeds ${F_CORPUS})
    endif()
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            sh -c "mkdir -p '${corpus}' && exec \"$0\" -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=10 -max_len=65536 '${corpus}' ${seeds}"
            $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS fuzz)
endfunction()

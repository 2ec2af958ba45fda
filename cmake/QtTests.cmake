# add_qt_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds one Qt Test executable and registers it with CTest, headless.

# Some Qt releases (6.7, 6.8) narrow a long millisecond count to int inside QTRY_IMPL, a macro
# that expands in our own test files, so marking Qt's headers as system headers does not hide
# it. Whether this compiler with this Qt says so is asked here, by compiling one QTRY_VERIFY
# with -Wconversion -Werror; a second compile without them tells a failing Qt Test apart from
# the warning. Only where the warning comes does -Wno-conversion reach the test targets; the
# program's own code keeps -Wconversion everywhere.

# The test targets' own options, linked after the warnings so that they come later on the line.
add_library(sortbild_test_options INTERFACE)
if(TARGET Qt6::Test)
    include(CheckCXXSourceCompiles)
    include(CMakePushCheckState)
    set(sortbild_qtry_probe [[
#include <QTest>
static void probe() { QTRY_VERIFY(true); }
int main() { probe(); }
]])
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_LIBRARIES Qt6::Test)
    set(CMAKE_REQUIRED_FLAGS -fPIC)
    check_cxx_source_compiles("${sortbild_qtry_probe}" SORTBILD_QTRY_COMPILES)
    set(CMAKE_REQUIRED_FLAGS "-fPIC -Wconversion -Werror")
    check_cxx_source_compiles("${sortbild_qtry_probe}" SORTBILD_QTRY_NO_CONVERSION_WARNING)
    cmake_pop_check_state()
    if(NOT SORTBILD_QTRY_COMPILES)
        message(FATAL_ERROR "One QTRY_VERIFY does not compile with Qt Test: see CMakeConfigureLog.yaml")
    endif()
    if(NOT SORTBILD_QTRY_NO_CONVERSION_WARNING)
        message(STATUS "Qt Test's QTRY_* narrow under -Wconversion: the tests build without it")
        target_compile_options(sortbild_test_options INTERFACE -Wno-conversion)
    endif()
endif()

# Qt's offscreen platform on Windows reads its fonts from one folder, not from the system's font
# list; a cross build run under wine names the faces wine ships (scripts/windows does).
set(SORTBILD_TEST_FONT_DIR "" CACHE STRING
    "Where Qt's offscreen platform finds fonts in the tests (QT_QPA_FONTDIR); empty: Qt's own")
set(sortbild_test_environment
    "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false")
if(SORTBILD_TEST_FONT_DIR)
    list(APPEND sortbild_test_environment "QT_QPA_FONTDIR=${SORTBILD_TEST_FONT_DIR}")
endif()
# With no console to write to, Qt Test on Windows writes its report to the debugger's log, which
# nobody reads under CTest; to the standard streams it lands in CTest's log.
if(WIN32)
    list(APPEND sortbild_test_environment "QT_FORCE_STDERR_LOGGING=1")
endif()

function(add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS} sortbild::warnings
        sortbild_test_options)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${sortbild_test_environment}"
        TIMEOUT 600)
endfunction()

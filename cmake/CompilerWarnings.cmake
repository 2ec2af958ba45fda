# One interface target carries the warnings; every target links it PRIVATE. Qt's headers come in
# through its imported targets as system headers, so these speak of our code alone; the one left
# out, -Wnull-dereference, is raised inside Qt's inline getters wherever a QPointer is read.
option(SORTBILD_WERROR "Treat compiler warnings as errors (the scripts and CI turn it on)" OFF)

add_library(project_warnings INTERFACE)
add_library(sortbild::warnings ALIAS project_warnings)
target_compile_options(project_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<CXX_COMPILER_ID:GNU>:-Wuseless-cast>
    $<$<BOOL:${SORTBILD_WERROR}>:-Werror>)

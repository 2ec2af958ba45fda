# One interface target carries the warnings; every target links it PRIVATE.
add_library(project_warnings INTERFACE)
add_library(sortbild::warnings ALIAS project_warnings)
target_compile_options(project_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wconversion -Werror)

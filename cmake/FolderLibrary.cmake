# sortbild_folder_library(<name> SOURCES <files...> [PUBLIC <targets...>] [PRIVATE <targets...>])
# The one static library of a folder, named after it: the alias sortbild::<name>, the tree's
# root on its include path, and the warnings linked privately. Each folder adds its tests/
# itself.
function(sortbild_folder_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    add_library(sortbild::${name} ALIAS ${name})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} sortbild::warnings)
endfunction()

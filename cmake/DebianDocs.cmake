# Writes the package's Debian documents from the repository's own, so that each is written once:
#   cmake -DKIND=changelog -DIN=CHANGELOG.md -DOUT=changelog -DPACKAGE=sortbild -DVERSION=1.0.0
#         -DMAINTAINER="name <address>" -P DebianDocs.cmake
#   cmake -DKIND=copyright -DIN=LICENSE -DOUT=copyright -DPACKAGE=sortbild
#         -DMAINTAINER="name <address>" -DHOMEPAGE=https://... -P DebianDocs.cmake
cmake_minimum_required(VERSION 3.25)

# Debian dates carry the day of the week, which lintian checks against the date.
function(day_of_week year month day out)
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET offsets ${index} offset)
    if(month LESS 3)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR weekday
        "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
    set(names Sun Mon Tue Wed Thu Fri Sat)
    list(GET names ${weekday} name)
    set(${out} ${name} PARENT_SCOPE)
endfunction()

function(month_name month out)
    set(names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    math(EXPR index "${month} - 1")
    list(GET names ${index} name)
    set(${out} ${name} PARENT_SCOPE)
endfunction()

function(close_entry out_var date)
    string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" _ "${date}")
    set(year ${CMAKE_MATCH_1})
    set(month ${CMAKE_MATCH_2})
    set(day ${CMAKE_MATCH_3})
    day_of_week(${year} ${month} ${day} weekday)
    month_name(${month} mon)
    string(REGEX MATCH "[^-]+$" dd "${date}")
    set(signature " -- ${MAINTAINER}  ${weekday}, ${dd} ${mon} ${year} 00:00:00 +0000")
    set(${out_var} "${${out_var}}\n${signature}\n" PARENT_SCOPE)
endfunction()

# CHANGELOG.md: "## VERSION (YYYY-MM-DD)" opens a release, "- " an item, two blanks go on with it.
function(write_changelog)
    file(STRINGS "${IN}" lines ENCODING UTF-8)
    set(text "")
    set(version "")
    set(first_version "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
            if(version)
                close_entry(text ${date})
                string(APPEND text "\n")
            endif()
            set(version ${CMAKE_MATCH_1})
            set(date ${CMAKE_MATCH_2})
            if(NOT first_version)
                set(first_version ${version})
            endif()
            string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
        elseif(version AND line MATCHES "^- (.+)$")
            string(APPEND text "  * ${CMAKE_MATCH_1}\n")
        elseif(version AND line MATCHES "^  (.+)$")
            string(APPEND text "    ${CMAKE_MATCH_1}\n")
        elseif(version AND NOT line STREQUAL "")
            message(FATAL_ERROR "${IN}: neither an item nor its next line: '${line}'")
        endif()
    endforeach()
    if(NOT version)
        message(FATAL_ERROR "${IN} has no release heading '## VERSION (YYYY-MM-DD)'")
    endif()
    if(NOT first_version STREQUAL VERSION)
        message(FATAL_ERROR "${IN} starts with ${first_version}, but the project is ${VERSION}")
    endif()
    close_entry(text ${date})

    # Debian keeps the lines of the changes, not the signature, under 80 columns.
    string(REPLACE "\n" ";" out_lines "${text}")
    foreach(line IN LISTS out_lines)
        string(LENGTH "${line}" length)
        if(length GREATER 80 AND NOT line MATCHES "^ -- ")
            message(FATAL_ERROR "${IN}: a Debian changelog line is over 80 columns: '${line}'")
        endif()
    endforeach()
    file(WRITE "${OUT}" "${text}")
endfunction()

# LICENSE: the MIT licence; its copyright line names the holder, the rest is the licence text,
# which DEP-5 indents by one blank and whose empty lines it writes as " .".
function(write_copyright)
    file(STRINGS "${IN}" lines ENCODING UTF-8)
    set(holder "")
    set(body "")
    foreach(line IN LISTS lines)
        if(NOT holder)
            if(line MATCHES "^Copyright \\(c\\) (.+)$")
                set(holder ${CMAKE_MATCH_1})
            endif()
        elseif(line STREQUAL "")
            string(APPEND body " .\n")
        else()
            string(APPEND body " ${line}\n")
        endif()
    endforeach()
    if(NOT holder)
        message(FATAL_ERROR "${IN} has no line 'Copyright (c) YEAR HOLDER'")
    endif()
    string(REGEX REPLACE "^ \\.\n" "" body "${body}")
    file(WRITE "${OUT}"
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: ${PACKAGE}\n"
        "Upstream-Contact: ${MAINTAINER}\n"
        "Source: ${HOMEPAGE}\n"
        "\n"
        "Files: *\n"
        "Copyright: ${holder}\n"
        "License: Expat\n"
        "Comment: The MIT licence of the file LICENSE; Debian names this text Expat.\n"
        "\n"
        "License: Expat\n"
        "${body}")
endfunction()

if(KIND STREQUAL "changelog")
    write_changelog()
elseif(KIND STREQUAL "copyright")
    write_copyright()
else()
    message(FATAL_ERROR "KIND must be changelog or copyright, not '${KIND}'")
endif()

# Installs the launcher entry, with the program named as this install puts it on the menu's PATH.
# Run by cmake --install and by CPack, after Install.cmake has set sortbild_entry_source,
# sortbild_entry_built, sortbild_bindir and sortbild_datadir.
#
# The Debian package puts the program in /usr/bin, on everyone's PATH, and its entry keeps
# Exec=sortbild. Anywhere else (~/.local) the entry names the program by its absolute path: the
# menu's PATH is the one of the login, and Debian adds ~/.local/bin to it only at the first
# login after the folder exists, so a plain name would not start the program until then.
set(bindir "${sortbild_bindir}")
if(NOT IS_ABSOLUTE "${bindir}")
    set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
file(READ "${sortbild_entry_source}" entry)
if(NOT entry MATCHES "\nExec=sortbild\n")
    message(FATAL_ERROR "${sortbild_entry_source} has no line Exec=sortbild")
endif()
if(NOT bindir STREQUAL "/usr/bin")
    # The entry's Exec line quotes an argument with a blank in double quotes; the characters it
    # would escape besides are not worth the rules for a folder name.
    if(bindir MATCHES "[\"`$%\\\\]")
        message(FATAL_ERROR "The launcher entry cannot name a program in ${bindir}: "
            "choose a prefix without \", `, $, % or \\.")
    endif()
    set(program "${bindir}/sortbild")
    if(program MATCHES "[ \t]")
        set(program "\"${program}\"")
    endif()
    string(REPLACE "\nExec=sortbild\n" "\nExec=${program}\n" entry "${entry}")
endif()
file(WRITE "${sortbild_entry_built}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${sortbild_datadir}/applications" TYPE FILE
    FILES "${sortbild_entry_built}")

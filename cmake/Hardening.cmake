# The hardening flags Debian builds its own packages with (dpkg-buildflags with hardening=+all),
# on every target: the package is made from the shared build, so the program in it is the one
# these targets make, and lintian checks it for fortified functions, RELRO and immediate binding.
# Sanitizer and fuzzer builds go without: ASan replaces the checked string functions with its
# own, and fortifying under it only hides what ASan would report.
option(SORTBILD_HARDEN "Build with the hardening flags of Debian packages" ON)
if(SORTBILD_HARDEN AND NOT SORTBILD_SANITIZE AND NOT SORTBILD_FUZZ)
    include(CheckCXXCompilerFlag)
    include(CheckCXXSourceCompiles)
    # A distribution's flags (CXXFLAGS=-D_FORTIFY_SOURCE=3) or its compiler (Ubuntu's defines it
    # in optimised code) may have chosen a level already; that level stays. Otherwise level 2,
    # Debian's. glibc fortifies only optimised code and warns otherwise, which -Werror would turn
    # into a failed Debug build, hence the optimised configurations only.
    string(TOUPPER "${CMAKE_BUILD_TYPE}" sortbild_build_type)
    set(CMAKE_REQUIRED_FLAGS "-O2 ${CMAKE_CXX_FLAGS_${sortbild_build_type}}")
    check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error none\n#endif\nint main() {}"
        SORTBILD_FORTIFY_ALREADY_SET)
    unset(CMAKE_REQUIRED_FLAGS)
    if(NOT SORTBILD_FORTIFY_ALREADY_SET)
        add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
    endif()
    add_compile_options(-fstack-protector-strong)
    # Probes of the stack one page at a time, and the CPU's checks of indirect jumps and returns,
    # where the compiler has them (newer Debian releases set both).
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "SORTBILD_HAS${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            add_compile_options(${flag})
        endif()
    endforeach()
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

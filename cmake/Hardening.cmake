# The hardening flags Debian builds its own packages with (dpkg-buildflags with hardening=+all),
# on every target: the package is made from the shared build, so the program in it is the one
# these targets make, and lintian checks it for fortified functions, RELRO and immediate binding;
# scripts/checks/40-package.sh checks the level and the CET marking of that build.
# Sanitizer and fuzzer builds go without: ASan replaces the checked string functions with its
# own, and fortifying under it only hides what ASan would report.
option(SORTBILD_HARDEN "Build with the hardening flags of Debian packages" ON)
if(SORTBILD_HARDEN AND NOT SORTBILD_SANITIZE AND NOT SORTBILD_FUZZ)
    include(CheckCXXCompilerFlag)
    include(CheckCXXSourceCompiles)
    # A distribution's flags (CXXFLAGS=-D_FORTIFY_SOURCE=2) or its compiler (Ubuntu's defines it
    # in optimised code) may have chosen a level already; that level stays. Otherwise level 3,
    # which also checks the sizes the compiler only knows at run time, where the compiler and
    # the C library have it (GCC 12 and glibc 2.34 on: Debian 12), else 2. glibc fortifies only
    # optimised code and warns otherwise, which -Werror would turn into a failed Debug build,
    # hence the optimised configurations only.
    string(TOUPPER "${CMAKE_BUILD_TYPE}" sortbild_build_type)
    set(CMAKE_REQUIRED_FLAGS "-O2 ${CMAKE_CXX_FLAGS_${sortbild_build_type}}")
    check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error none\n#endif\nint main() {}"
        SORTBILD_FORTIFY_ALREADY_SET)
    # glibc quietly lowers a level its compiler cannot serve; __USE_FORTIFY_LEVEL is the level
    # it keeps.
    set(CMAKE_REQUIRED_FLAGS "-O2 -D_FORTIFY_SOURCE=3 -Werror")
    check_cxx_source_compiles("#include <cstring>\n#if __USE_FORTIFY_LEVEL < 3\n#error 2\n#endif
int main() {}" SORTBILD_HAS_FORTIFY_3)
    unset(CMAKE_REQUIRED_FLAGS)
    set(sortbild_fortify 2)
    if(SORTBILD_HAS_FORTIFY_3)
        set(sortbild_fortify 3)
    endif()
    if(NOT SORTBILD_FORTIFY_ALREADY_SET)
        add_compile_options(
            "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=${sortbild_fortify}>")
    endif()
    add_compile_options(-fstack-protector-strong)
    # The stack checks' failure handler is in the C library (glibc; mingw-w64 from version 11),
    # or else in libssp, which the compiler's driver links when the flag is on the link too
    # (Debian 12's mingw-w64).
    check_cxx_source_compiles("extern \"C\" void __stack_chk_fail();\nint main() { __stack_chk_fail(); }"
        SORTBILD_STACK_CHECKS_IN_C_LIBRARY)
    if(NOT SORTBILD_STACK_CHECKS_IN_C_LIBRARY)
        add_link_options(-fstack-protector-strong)
    endif()
    # Probes of the stack one page at a time, where the compiler has them. Windows probes every
    # large frame itself (__chkstk), and mingw-w64's GCC 12 fails inside with the flag on
    # toolkit/eventpump.cpp, so there it stays off.
    check_cxx_compiler_flag(-fstack-clash-protection SORTBILD_HAS_fstack_clash_protection)
    if(SORTBILD_HAS_fstack_clash_protection AND NOT MINGW)
        add_compile_options(-fstack-clash-protection)
    endif()
    # The CPU's checks of indirect jumps and returns (Intel's CET) hold only where every object
    # of the link is marked for them, the C library's start files included: the linker marks the
    # program only then, and without the mark the CPU checks nothing. Debian 12's start files
    # carry no mark, so there the flag would only add instructions; a tiny program linked with
    # the linker's report of unmarked objects as errors tells.
    set(CMAKE_REQUIRED_FLAGS "-fcf-protection")
    set(CMAKE_REQUIRED_LINK_OPTIONS "-fcf-protection;-Wl,-z,cet-report=error")
    check_cxx_source_compiles("int main() {}" SORTBILD_CET_MARKS_THE_LINK)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(SORTBILD_CET_MARKS_THE_LINK)
        add_compile_options(-fcf-protection)
    else()
        message(STATUS "CET (-fcf-protection) left out: the compiler or the C library's start "
                       "files leave the program unmarked for it")
    endif()
    # Read-only relocations bound at start: ELF's, which a Windows program (PE) has no notion of.
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-Wl,-z,relro,-z,now" SORTBILD_LINKER_HAS_RELRO)
    if(SORTBILD_LINKER_HAS_RELRO)
        add_link_options(-Wl,-z,relro -Wl,-z,now)
    endif()
endif()

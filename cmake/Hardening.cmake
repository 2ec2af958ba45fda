# The hardening flags Debian builds its own packages with (dpkg-buildflags with hardening=+all),
# on every target: the package is made from the shared build, so the program in it is the one
# these targets make, and lintian checks it for fortified functions, RELRO and immediate binding.
# Sanitizer and fuzzer builds go without: ASan replaces the checked string functions with its
# own, and fortifying under it only hides what ASan would report.
option(SORTBILD_HARDEN "Build with the hardening flags of Debian packages" ON)
if(SORTBILD_HARDEN AND NOT SORTBILD_SANITIZE AND NOT SORTBILD_FUZZ)
    # glibc fortifies only optimised code and warns otherwise, which -Werror would turn into a
    # failed Debug build.
    add_compile_options(
        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
        -fstack-protector-strong)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

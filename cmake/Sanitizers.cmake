# SORTBILD_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every target, stopping at
# the first report. Included before the targets, so that the options reach all of them.
# The flags are written here once; the fuzzer (fuzz/) builds with the same ones.
set(sortbild_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
option(SORTBILD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SORTBILD_SANITIZE)
    add_compile_options(${sortbild_sanitizers} -fno-omit-frame-pointer)
    add_link_options(${sortbild_sanitizers})
endif()

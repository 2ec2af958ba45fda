# SORTBILD_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every target, stopping at
# the first report. Included before the targets, so that the options reach all of them.
option(SORTBILD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SORTBILD_SANITIZE)
    set(sortbild_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    add_compile_options(${sortbild_sanitizers} -fno-omit-frame-pointer)
    add_link_options(${sortbild_sanitizers})
endif()

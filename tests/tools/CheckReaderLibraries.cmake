# The program or module that only reads (horavane-read, horavane-inspect-readers.so) names no shared library at start
# but Qt Core, the ICU libraries Qt Core loads in any case, zlib, expat and the C and C++ runtime: no Qt Gui, D-Bus,
# image or movie library.
execute_process(COMMAND readelf -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
if(NOT needed)
    message(FATAL_ERROR "readelf names no shared library of ${PROGRAM}")
endif()
# With RUNTIME_ONLY, the program names the C and C++ runtime alone (not even Qt Core).
set(runtime "libstdc\\+\\+|libm|libgcc_s|libc|libdl|ld-linux-x86-64|ld-linux-aarch64")
foreach(entry ${needed})
    string(REGEX REPLACE "Shared library: \\[([^]]*)\\]" "\\1" library "${entry}")
    if(RUNTIME_ONLY AND NOT library MATCHES "^(${runtime})\\.so")
        message(FATAL_ERROR "${PROGRAM} is linked at start with ${library}: it maps the C and C++ runtime alone")
    endif()
    if(NOT library MATCHES "^(libQt6Core|libicuuc|libicui18n|libz|libexpat|${runtime})\\.so")
        message(FATAL_ERROR "${PROGRAM} is linked at start with ${library}: the readers link Qt Core and nothing more")
    endif()
endforeach()

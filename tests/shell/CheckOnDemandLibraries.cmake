# The program (the application or a tool) names none of the image and movie libraries it loads when first called
# (FFmpeg, libvips, libheif, libtiff) among the libraries the loader maps at start.
execute_process(COMMAND readelf -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(entry ${needed})
    if(entry MATCHES "libtiff|libvips|libheif|libavcodec|libavformat|libavutil|libswscale|libswresample")
        message(FATAL_ERROR "the program is linked at start with ${entry}")
    endif()
endforeach()

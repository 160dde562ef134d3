# Installs the build into a fresh prefix and checks what a desktop needs to find and start the application.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path
        bin/horavane
        bin/horavane-thumbnailer
        share/thumbnailers/horavane.thumbnailer
        share/applications/horavane.desktop
        share/applications/horavane-preview.desktop
        share/icons/hicolor/scalable/apps/horavane.svg
        share/icons/hicolor/48x48/apps/horavane.png
        share/icons/hicolor/256x256/apps/horavane.png
        share/mime/packages/horavane-state.xml
        share/doc/horavane/user-guide.md)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "missing after install: ${path}")
    endif()
endforeach()
file(READ "${PREFIX}/share/applications/horavane.desktop" entry)
foreach(line "Type=Application" "Name=horaVane" "Exec=horavane %F" "Icon=horavane" "MimeType=inode/directory;application/x-horavane-state;")
    string(FIND "${entry}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
    endif()
endforeach()
file(READ "${PREFIX}/share/mime/packages/horavane-state.xml" mime)
string(FIND "${mime}" "type=\"application/x-horavane-state\"" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the state package type is not the one the desktop entry names")
endif()
file(READ "${PREFIX}/share/thumbnailers/horavane.thumbnailer" thumbnailer)
foreach(line "[Thumbnailer Entry]" "TryExec=horavane-thumbnailer" "Exec=horavane-thumbnailer -s %s %i %o"
        "MimeType=application/x-horavane-state;")
    string(FIND "${thumbnailer}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the thumbnailer entry lacks \"${line}\"")
    endif()
endforeach()
# The preview is offered in Open With for a package, never in the menus.
file(READ "${PREFIX}/share/applications/horavane-preview.desktop" preview)
foreach(line "Type=Application" "Exec=horavane --preview %f" "NoDisplay=true" "MimeType=application/x-horavane-state;")
    string(FIND "${preview}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the preview's desktop entry lacks \"${line}\"")
    endif()
endforeach()
# The guide the Help menu shows, readable without the application.
file(READ "${PREFIX}/share/doc/horavane/user-guide.md" installedGuide)
file(READ "${GUIDE}" guide)
if(NOT installedGuide STREQUAL guide)
    message(FATAL_ERROR "the installed user guide is not docs/user-guide.md")
endif()

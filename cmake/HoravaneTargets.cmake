# Helpers that give every subsystem library, test suite and benchmark the same shape.

# Heavy headers that nearly every translation unit includes; compiled once per target.
set(HORAVANE_PCH_HEADERS
    <vector> <string> <string_view> <optional> <memory> <functional> <mutex> <atomic> <map>
    <QtCore/QString> <QtCore/QByteArray> <QtCore/QVariant> <QtCore/QObject> <QtCore/QList>
    <unicode/timezone.h> <unicode/basictz.h>)

# horavane_precompile_headers(<target> <sources> <headers...>)
# Gives the target the precompiled headers where they may pay. Making them costs 18 to 24 s of processor time, while
# a unit of the quick build that loads them compiles in about the time it takes to parse them (measured on hv_grid,
# hv_media and grid_tests: within 2 s either way): a target of the quick build compiled in fewer than five units (its
# unity batches, the sources kept out of them and its moc unit) parses the headers in each unit instead.
function(horavane_precompile_headers target sources)
    if(HORAVANE_QUICK_BUILD)
        set(batched 0)
        set(single 1)   # the moc unit
        foreach(source IN LISTS sources)
            if(source MATCHES "\\.cpp$")
                if(source IN_LIST HORAVANE_UNITY_SKIP)
                    math(EXPR single "${single} + 1")
                else()
                    math(EXPR batched "${batched} + 1")
                endif()
            endif()
        endforeach()
        math(EXPR units "${single} + (${batched} + ${CMAKE_UNITY_BUILD_BATCH_SIZE} - 1) / ${CMAKE_UNITY_BUILD_BATCH_SIZE}")
        if(units LESS 5)
            return()
        endif()
    endif()
    target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

# horavane_library(<name> DEPS <targets...> [PCH <extra headers...>] [EXCLUDE <sub-folders...>])
# One static library per subsystem folder, built from every source in the folder and its sub-folders but the
# sub-folders named after EXCLUDE (a library of their own).
function(horavane_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;PCH;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    horavane_precompile_headers(${name} "${sources}" ${HORAVANE_PCH_HEADERS} ${ARG_PCH})
endfunction()

# horavane_test_suite(<name> DEPS <targets...>)
# One GoogleTest program per folder under tests/ (sub-folders included), each test registered with ctest on its own.
function(horavane_test_suite name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} horavane_test_support GTest::gtest GTest::gmock)
    # As in the application, FFmpeg, libvips, libheif and libtiff are reached through the forwarders that load them
    # when first called, and --as-needed leaves out whatever no test calls directly: every test runs in a process of
    # its own, and loading those libraries with the two hundred they pull in would cost each start about 0.3 s.
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:horavane_libraries_on_demand>)
    target_link_options(${name} PRIVATE "LINKER:--as-needed")
    horavane_precompile_headers(${name} "${sources}" ${HORAVANE_PCH_HEADERS} <gtest/gtest.h>)
    # ctest runs each suite in a process of its own (the suite's tests one after another): one start per suite instead
    # of one per test saves about a quarter of the test run's processor time, and the tests of a suite share only what
    # they would share in a plain run of the program. The list is written after each link (cmake/GTestSuites.cmake).
    set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>"
                -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "CTEST_FILE=${ctest_file}"
                -P "${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake"
        BYPRODUCTS "${ctest_file}"
        VERBATIM)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
    file(WRITE "${include_file}"
        "if(EXISTS [==[${ctest_file}]==])\n  include([==[${ctest_file}]==])\n"
        "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# horavane_check_links(<target> ALLOWED <targets...> REASON <text>)
# Fails the configuration when the target, or a library of ours that it links, names a library not in ALLOWED: walks
# every library of ours it links, the libraries they link in turn. Generator expressions are not followed.
function(horavane_check_links target)
    cmake_parse_arguments(ARG "" "REASON" "ALLOWED" ${ARGN})
    set(pending ${target})
    set(seen "")
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(links ${current} LINK_LIBRARIES)
        foreach(link IN LISTS links)
            if(NOT link OR link MATCHES "^\\$<")
                continue()
            endif()
            if(NOT link IN_LIST ARG_ALLOWED)
                message(FATAL_ERROR "${current} links ${link}: ${ARG_REASON} (allowed: ${ARG_ALLOWED})")
            endif()
            if(link MATCHES "^hv_")
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
endfunction()

# Helpers shared by the CMake files of the project.

# wheelora_glob(OUT dir...): every .cpp below the given folders, re-globbed when files are added.
function(wheelora_glob out)
    set(files)
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# wheelora_emulator(OUT): the command line that runs a program built here (empty for a native
# build; CMAKE_CROSSCOMPILING_EMULATOR for a cross build), for tests that start a child program.
function(wheelora_emulator out)
    set(words)
    if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
        string(JOIN " " words ${CMAKE_CROSSCOMPILING_EMULATOR})
        set(words "${words} ")
    endif()
    set(${out} "${words}" PARENT_SCOPE)
endfunction()

# wheelora_test(NAME LABEL DIR LIBS...): one GoogleTest program from every .cpp in DIR, run by
# CTest with the given label, in the source tree's root so that test data paths are stable.
function(wheelora_test name label dir)
    wheelora_glob(sources ${dir})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    wheelora_emulator(emulator)
    target_compile_definitions(${name} PRIVATE
        WHEELORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" WHEELORA_BINARY_DIR="${CMAKE_BINARY_DIR}"
        WHEELORA_EMULATOR="${emulator}")
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600)
    add_dependencies(wheelora_tests ${name})
endfunction()

# wheelora_debian_arch(OUT): Debian's name of the target's architecture (amd64, arm64, armhf).
function(wheelora_debian_arch out)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        set(arch amd64)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        set(arch arm64)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
        set(arch armhf)
    else()
        set(arch ${CMAKE_SYSTEM_PROCESSOR})
    endif()
    set(${out} ${arch} PARENT_SCOPE)
endfunction()

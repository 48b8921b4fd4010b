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

# wheelora_test(NAME LABEL DIR LIBS...): one GoogleTest program from every .cpp in DIR, run by
# CTest with the given label, in the source tree's root so that test data paths are stable.
function(wheelora_test name label dir)
    wheelora_glob(sources ${dir})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        WHEELORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" WHEELORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600)
    add_dependencies(wheelora_tests ${name})
endfunction()

# Build conventions shared by every folder: sources are the folder's *.cpp files,
# tests are its *_test.cpp files, one test executable per folder.

# Sources of a folder: every .cpp but tests and benchmarks.
function(tarvelin_folder_sources out)
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER all EXCLUDE REGEX "_(test|bench)\\.cpp$")
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# The source that starts a test program in its user's locale (TARVELIN_TEST_LOCALE).
set(TARVELIN_PROCESS_LOCALE_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../testing/process_locale.cpp)

# One GoogleTest executable from the folder's *_test.cpp files, registered with CTest; it
# starts in the locale its environment names, as a front end does.
#   tarvelin_folder_tests(NAME name LIBS lib... [SOURCES extra...])
function(tarvelin_folder_tests)
    cmake_parse_arguments(T "" "NAME" "LIBS;SOURCES" ${ARGN})
    if(NOT TARVELIN_TESTS)
        return()
    endif()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(NOT tests)
        return()
    endif()
    add_executable(${T_NAME} ${tests} ${T_SOURCES} ${TARVELIN_PROCESS_LOCALE_SOURCE})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Marks a target as part of what `cmake --install` delivers: a versioned shared library
# (the soname changes with the minor version while the major one is 0) whose consumers
# compile as C++20, since the public headers need it. Tarvelin::<target> names it in the
# tree as the installed package does.
function(tarvelin_deliver target)
    set_property(GLOBAL APPEND PROPERTY TARVELIN_DELIVERED ${target})
    add_library(Tarvelin::${target} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
    target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# Where the repository root is the include root, in the tree and once installed.
function(tarvelin_include_root target)
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/tarvelin>)
endfunction()

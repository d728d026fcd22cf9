# `cmake --install` delivers the shared libraries, the shared platform layer they are
# built on, their public headers and a CMake package with imported targets
# (find_package(Tarvelin) gives Tarvelin::tarvelin, Tarvelin::brenthal, ...).
include(CMakePackageConfigHelpers)

get_property(delivered GLOBAL PROPERTY TARVELIN_DELIVERED)
install(TARGETS ${delivered}
    EXPORT TarvelinTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only the public API: no internal/ folder (the testing hooks live there), no test helper,
# and no library-internal header outside such a folder. Header by header, so that a folder
# without a public header (controls/testing, schema/exchange) is not installed empty.
foreach(dir platform core cipher schema business nomenclatures inpatient daycase exchange reports controls)
    file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    list(FILTER headers EXCLUDE REGEX
        "_test[^/]*$|(^|/)internal/|/summary_rules\\.h$|/summary_statement\\.h$")
    foreach(header ${headers})
        get_filename_component(folder ${header} DIRECTORY)
        install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarvelin/${folder})
    endforeach()
endforeach()

set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvelin)
install(EXPORT TarvelinTargets NAMESPACE Tarvelin:: DESTINATION ${cmake_dir})
configure_package_config_file(cmake/TarvelinConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/TarvelinConfig.cmake
    INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TarvelinConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/TarvelinConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/TarvelinConfigVersion.cmake
    DESTINATION ${cmake_dir})

# A pkg-config file per library beside the CMake package, for build systems without
# CMake. The prefix is found from the file's own place, so that an installation can move.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH pc_to_prefix /prefix/${pc_dir} /prefix)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
foreach(target ${delivered})
    get_target_property(pc_library ${target} OUTPUT_NAME)
    if(NOT pc_library)
        set(pc_library ${target})
    endif()
    string(REPLACE "_" "-" pc_name ${pc_library})
    set(pc_requires tarvelin-platform)
    set(pc_requires_private "")
    if(target STREQUAL "platform")
        set(pc_description "The platform layer of the Tarvelin libraries")
        set(pc_requires sqlite3)
        set(pc_requires_private libsodium)
    elseif(target STREQUAL "quillet")
        set(pc_description "The Tarvelin data-entry controls on Qt 6 Widgets")
        string(APPEND pc_requires " Qt6Widgets")
    elseif(target STREQUAL "tarvelin")
        set(pc_description "The Tarvelin business objects")
    else()
        set(pc_description "A Tarvelin cipher library")
    endif()
    configure_file(cmake/tarvelin.pc.in ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${pc_name}.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${pc_name}.pc DESTINATION ${pc_dir})
endforeach()

# The delivery is tested: install into a scratch prefix, then build and run a small
# consumer against the installed package.
if(TARVELIN_TESTS)
    add_test(NAME install_consumer
        COMMAND ${CMAKE_COMMAND}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DBUILD_DIR=${PROJECT_BINARY_DIR}
            -DWORK_DIR=${PROJECT_BINARY_DIR}/install-test
            -DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            -DSANITIZE=${TARVELIN_SANITIZE}
            -P ${PROJECT_SOURCE_DIR}/cmake/TestInstall.cmake)
    set_tests_properties(install_consumer PROPERTIES RUN_SERIAL TRUE)
endif()

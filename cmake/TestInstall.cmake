# Installs the build into a scratch prefix, checks what was installed, then builds the
# front end of cmake/consumer against it (with find_package(Tarvelin) and again through
# pkg-config) and the examples, and runs them.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(rc)
        message(FATAL_ERROR "${what} failed: ${rc}")
    endif()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
    message(FATAL_ERROR "install failed: ${rc}")
endif()

# Only the public headers: no internal folder, no test helper.
file(GLOB_RECURSE installed LIST_DIRECTORIES true RELATIVE ${prefix}/include ${prefix}/include/*)
list(FILTER installed INCLUDE REGEX "(^|/)internal(/|$)|_test")
if(installed)
    message(FATAL_ERROR "installed headers that are not public: ${installed}")
endif()
# The select button's picture beside the control library, where the control looks for it.
file(GLOB quillet ${prefix}/lib*/libquillet.so)
get_filename_component(quillet_dir "${quillet}" DIRECTORY)
if(NOT quillet OR NOT EXISTS ${quillet_dir}/icon2.bmp)
    message(FATAL_ERROR "icon2.bmp is not beside libquillet.so (${quillet})")
endif()

set(launcher "")
if(LAUNCHER)
    set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
# Programs that load sanitized libraries are sanitized themselves.
if(SANITIZE)
    list(APPEND launcher "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer"
        "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()
run("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/cmake/consumer
    -B ${WORK_DIR}/consumer -G Ninja -DCMAKE_PREFIX_PATH=${prefix} ${launcher})
run("building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
# The examples against the installation, as `make demo` runs them.
run("configuring the examples" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples
    -B ${WORK_DIR}/examples -G Ninja -DCMAKE_PREFIX_PATH=${prefix} ${launcher})
run("building the examples" ${CMAKE_COMMAND} --build ${WORK_DIR}/examples)

# At run time the libraries are found by their versioned names: without the unversioned
# links (which only linking needs, and a run-time package leaves out) everything still runs,
# the cipher libraries created by class identifier included.
file(GLOB dev_links ${quillet_dir}/lib*.so)
file(REMOVE ${dev_links})
run("the consumer" ${WORK_DIR}/consumer/consumer)
run("the consumer linked through pkg-config" ${WORK_DIR}/consumer/consumer_pkgconfig)
run("the demonstration" ${WORK_DIR}/examples/tarvelin_demo)

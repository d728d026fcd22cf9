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

# Only the public headers: no internal folder, no test helper, no library-internal header,
# no testing hook, no empty folder.
file(GLOB_RECURSE installed LIST_DIRECTORIES true RELATIVE ${prefix}/include ${prefix}/include/*)
set(not_public ${installed})
list(FILTER not_public INCLUDE REGEX "(^|/)internal(/|$)|_test|/summary_rules\\.h$|/summary_statement\\.h$")
if(not_public)
    message(FATAL_ERROR "installed headers that are not public: ${not_public}")
endif()
foreach(header ${installed})
    if(IS_DIRECTORY ${prefix}/include/${header})
        file(GLOB inside ${prefix}/include/${header}/*)
        if(NOT inside)
            message(FATAL_ERROR "an installed header folder is empty: ${header}")
        endif()
    else()
        file(STRINGS ${prefix}/include/${header} hooks REGEX "ForTesting")
        if(hooks)
            message(FATAL_ERROR "an installed header declares a testing hook: ${header}: ${hooks}")
        endif()
    endif()
endforeach()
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
run("the consumer linked through pkg-config" ${WORK_DIR}/consumer/consumer_pkgconfig)

# The libraries' own calls bind inside them (-Bsymbolic-functions): the consumer and the
# demonstration, built without optimisation and instantiating the same templates, export
# their own copies of them, and the loader must serve none of the libraries' calls with
# one. Data (type information, the statics of inline functions) may bind across.
function(run_checking_bindings what program)
    set(trace ${WORK_DIR}/bindings-${what})
    file(REMOVE_RECURSE ${trace})
    file(MAKE_DIRECTORY ${trace})
    set(ENV{LD_DEBUG} bindings)
    set(ENV{LD_DEBUG_OUTPUT} ${trace}/trace)
    execute_process(COMMAND ${program} RESULT_VARIABLE rc)
    unset(ENV{LD_DEBUG})
    unset(ENV{LD_DEBUG_OUTPUT})
    if(rc)
        message(FATAL_ERROR "the ${what} failed: ${rc}")
    endif()
    get_filename_component(name ${program} NAME)
    file(GLOB traces ${trace}/trace*)
    set(from_libraries 0)
    set(served "")
    execute_process(COMMAND nm -D --defined-only ${program} OUTPUT_VARIABLE exported
        RESULT_VARIABLE rc)
    if(rc)
        message(FATAL_ERROR "nm failed on the ${what}: ${rc}")
    endif()
    foreach(t ${traces})
        file(STRINGS ${t} lines REGEX "binding file [^ ]*/lib(tarvelin|tarvelin_platform|quillet|brenthal|sorvadin)\\.so[^ ]* ")
        list(LENGTH lines n)
        math(EXPR from_libraries "${from_libraries} + ${n}")
        list(FILTER lines INCLUDE REGEX " to [^ ]*/${name} \\[0\\]: normal symbol")
        foreach(line ${lines})
            string(REGEX MATCH "normal symbol `([^']+)'" ignored "${line}")
            set(symbol ${CMAKE_MATCH_1})
            # A function of the program's text (T, W, i), not an object.
            foreach(kind T W i)
                string(FIND "${exported}" " ${kind} ${symbol}\n" at)
                if(NOT at EQUAL -1)
                    list(APPEND served ${symbol})
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(from_libraries EQUAL 0)
        message(FATAL_ERROR "no binding of the libraries traced for the ${what}")
    endif()
    if(served)
        list(REMOVE_DUPLICATES served)
        message(FATAL_ERROR "the ${what} serves calls of the libraries: ${served}")
    endif()
endfunction()
run_checking_bindings(consumer ${WORK_DIR}/consumer/consumer)
run_checking_bindings(demonstration ${WORK_DIR}/examples/tarvelin_demo)

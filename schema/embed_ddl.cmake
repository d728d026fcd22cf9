# Writes OUTPUT, a C++ source holding the text of each of FILES (in the order given),
# returned by schema::generated::FUNCTION (Files when not given).
if(NOT FUNCTION)
    set(FUNCTION Files)
endif()
set(delimiter "tarvelin_ddl")
set(body "")
foreach(file IN LISTS FILES)
    file(READ ${file} text)
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${file} holds the text )${delimiter}\"")
    endif()
    get_filename_component(name ${file} NAME)
    string(APPEND body "        {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
set(content "// Generated from schema/ DDL files at build time; edit the .sql files instead.
#include <string>
#include <utility>
#include <vector>

namespace schema::generated {

const std::vector<std::pair<std::string, std::string>>& ${FUNCTION}() {
    static const std::vector<std::pair<std::string, std::string>> files = {
${body}    };
    return files;
}

}  // namespace schema::generated
")
# Only touch the file when it changes, so that nothing rebuilds needlessly.
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
    if(old STREQUAL content)
        return()
    endif()
endif()
file(WRITE ${OUTPUT} "${content}")

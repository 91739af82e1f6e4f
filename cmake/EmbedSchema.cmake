# Writes a C++ source that holds the text of each schema script, so that the program
# can create a new database without files beside it. Runs at configure time; editing a
# script reconfigures.
function(zelm_embed_schema output)
    set(body "")
    foreach(script IN LISTS ARGN)
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
            ${PROJECT_SOURCE_DIR}/${script})
        file(READ ${PROJECT_SOURCE_DIR}/${script} sql)
        get_filename_component(folder ${script} DIRECTORY)
        string(APPEND body "        {\"${folder}\", R\"zelmsql(${sql})zelmsql\"},\n")
    endforeach()
    file(WRITE ${output}.tmp
"// Generated from the schema scripts; do not edit.
#include \"core/SchemaScripts.h\"

namespace core {

const std::vector<SchemaScript>& SchemaScripts() {
    static const std::vector<SchemaScript> scripts = {
${body}    };
    return scripts;
}

}  // namespace core
")
    # Copied only when it changed, so that nothing rebuilds needlessly.
    configure_file(${output}.tmp ${output} COPYONLY)
endfunction()

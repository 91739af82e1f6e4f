# Fails when a source includes a header of a folder built after its own: every library, and
# every benchmark in its layer's bench/ folder, may use only its own folder and the folders
# below it (LAYERS, lowest first; "bench" is the benchmarks' support library). The
# benchmarks' support is included as bench/support/... and by benchmarks only. Tests and the
# shared test support may use anything.
#   cmake -DROOT=<source dir> -DLAYERS=platform,core,bench,... -P CheckLayers.cmake
string(REPLACE "," ";" LAYERS "${LAYERS}")
set(rank 0)
foreach(layer IN LISTS LAYERS)
    set(rank_${layer} ${rank})
    math(EXPR rank "${rank} + 1")
endforeach()

set(violations "")
foreach(layer IN LISTS LAYERS)
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
    foreach(source IN LISTS sources)
        if(source MATCHES "/tests/")
            continue()
        endif()
        file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"[a-z]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target "${line}")
            if(DEFINED rank_${target} AND rank_${target} GREATER rank_${layer})
                string(APPEND violations "  ${source}: ${line}\n")
            elseif(target STREQUAL "bench" AND NOT source MATCHES "(^|/)bench/")
                string(APPEND violations "  ${source}: ${line} (benchmarks only)\n")
            elseif(target STREQUAL "bench" AND NOT line MATCHES "^#include \"bench/support/")
                string(APPEND violations "  ${source}: ${line} (bench/support/ only)\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Headers of a higher layer included:\n${violations}")
endif()

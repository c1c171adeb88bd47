# zarnik_include_root(target folder): the target, and whatever links it, may include "folder/…" — and nothing
# else of the tree through it. Each library brings its own folder into view (a link to it in a folder of the
# target's own), so an include across layers that the libraries do not link fails to build.
function(zarnik_include_root target folder)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
    set(link ${root}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${link})
        file(CREATE_LINK ${ZARNIK_SOURCE_ROOT}/${folder} ${link} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

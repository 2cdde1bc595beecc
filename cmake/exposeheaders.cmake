# pinelume_expose_headers(<target> [HEADERS <header>...])
# Lets <target>, and whoever links it, include the headers of the folder it is built in as
# "folder/header.h", and no other folder of the sources. The include directory it adds holds
# one link named after the folder, or with HEADERS a folder of that name linking only those
# headers. A library then sees the headers of exactly the libraries it links: it links PUBLIC
# those its own headers include, PRIVATE those only its sources include, so that it passes on
# nothing its users may not use. tests/layout checks the includes against the README's table.
function(pinelume_expose_headers target)
    cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    set(include_dir ${CMAKE_BINARY_DIR}/include/${target})
    set(link ${include_dir}/${folder})
    # Afresh at each configure. What an earlier one left here is links, removed without
    # following them into the sources.
    if(IS_SYMLINK ${link})
        file(REMOVE ${link})
    elseif(IS_DIRECTORY ${link})
        file(GLOB old_links ${link}/*)
        if(old_links)
            file(REMOVE ${old_links})
        endif()
        file(REMOVE_RECURSE ${link})
    endif()
    if(ARG_HEADERS)
        file(MAKE_DIRECTORY ${link})
        foreach(header IN LISTS ARG_HEADERS)
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${link}/${header} SYMBOLIC)
        endforeach()
    else()
        file(MAKE_DIRECTORY ${include_dir})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL INTERFACE_LIBRARY)
        target_include_directories(${target} INTERFACE ${include_dir})
    else()
        target_include_directories(${target} PUBLIC ${include_dir})
    endif()
endfunction()

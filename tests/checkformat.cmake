# Fails when a C++ source no longer follows .clang-format; run by CTest as tst_format.
# Usage: cmake -DCLANG_FORMAT=<path> -DSOURCE_DIR=<repo> -P checkformat.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.[^/]*)/")

execute_process(
    COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "These files do not follow .clang-format; `make format` fixes them.")
endif()

# Fails the build when the player outgrows its room (cmake -P, after the player is linked):
#  - its flash must end below the first show slot (FLASH_LIMIT);
#  - its static RAM plus its deepest stack must leave RAM_MARGIN of the 2 KiB free.
# The deepest stack is found statically: each function's frame as avr-gcc's -fstack-usage
# gives it (the return address included), or its pushes where the library's own code has no
# such file; the deepest chain of calls from main, the disassembly's calls and jumps between
# functions; plus the deepest interrupt, which may strike at main's deepest point (the
# player's interrupts never nest). Anything it cannot bound (a call through a pointer, a
# frame that changes size, recursion) fails the build too.
# Variables: ELF, SU_DIR, NM, OBJDUMP, FLASH_LIMIT, RAM_MARGIN.

set(ramStart 256) # 0x100 in the data space, the ATmega328P's first byte of RAM
set(ramSize 2048)

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
foreach(symbol __data_load_end _end)
    if(NOT symbols MATCHES "(^|\n)([0-9a-f]+) [A-Za-z] ${symbol}\n")
        message(FATAL_ERROR "The player has no symbol ${symbol}")
    endif()
    math(EXPR ${symbol} "0x${CMAKE_MATCH_2}")
endforeach()
math(EXPR flashEnd "${__data_load_end}")
math(EXPR staticRam "(${_end} & 0xFFFF) - ${ramStart}")
math(EXPR flashLimit "${FLASH_LIMIT}")
if(flashEnd GREATER flashLimit)
    message(FATAL_ERROR "The player takes ${flashEnd} bytes of flash: it must end below the "
                        "first show slot, at ${flashLimit}")
endif()

# Frames from -fstack-usage: "file.c:line:column:name<TAB>bytes<TAB>static".
file(GLOB suFiles ${SU_DIR}/*.su)
foreach(suFile IN LISTS suFiles)
    file(STRINGS ${suFile} lines)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^[^:]*:[0-9]+:[0-9]+:([^\t]+)\t([0-9]+)\t(.*)$")
            message(FATAL_ERROR "Cannot read ${suFile}: ${line}")
        endif()
        set(name ${CMAKE_MATCH_1})
        if(NOT CMAKE_MATCH_3 STREQUAL "static")
            message(FATAL_ERROR "The player's ${name} has a stack frame of changing size")
        endif()
        if(NOT DEFINED frame_${name} OR CMAKE_MATCH_2 GREATER frame_${name})
            set(frame_${name} ${CMAKE_MATCH_2})
        endif()
    endforeach()
endforeach()

# The calls of each function, and the pushes of those without a frame from the compiler.
execute_process(COMMAND ${OBJDUMP} -d ${ELF} OUTPUT_VARIABLE disassembly
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE ";" "," disassembly "${disassembly}")
string(REPLACE "\n" ";" lines "${disassembly}")
set(functions)
set(current)
foreach(line IN LISTS lines)
    # Labels that start with a dot are inside a function. The vector table and the catch-all
    # for unused interrupts (which jumps back to address 0) call nothing.
    if(line MATCHES "^[0-9a-f]+ <(__vectors|__bad_interrupt)>:$")
        set(current)
    elseif(line MATCHES "^[0-9a-f]+ <([^.>][^>]*)>:$")
        set(current ${CMAKE_MATCH_1})
        list(APPEND functions ${current})
        set(calls_${current})
        set(pushes_${current} 0)
        set(movesStack_${current} OFF)
    elseif(current)
        # A switch's jump table jumps back into its own function through libgcc's
        # __tablejump2__: no call.
        if(line MATCHES "\t(icall|ijmp|eicall|eijmp)" AND NOT current MATCHES "^__tablejump")
            message(FATAL_ERROR "The player's ${current} calls through a pointer: its stack "
                                "cannot be bounded")
        elseif(line MATCHES "\t(r?call|r?jmp)\t.*<([^>+]+)>$")
            if(NOT CMAKE_MATCH_2 STREQUAL current)
                list(APPEND calls_${current} ${CMAKE_MATCH_2})
            endif()
        elseif(line MATCHES "\tpush\t")
            math(EXPR pushes_${current} "${pushes_${current}} + 1")
        elseif(line MATCHES "\tout\t0x3[de],")
            set(movesStack_${current} ON)
        endif()
    endif()
endforeach()

# Each function's own bytes: the compiler's frame, else its pushes and return address. Only
# the start-up code may set the stack pointer without a frame the compiler knows.
foreach(function IN LISTS functions)
    string(REGEX REPLACE "\\..*$" "" base ${function})
    if(DEFINED frame_${function})
        set(own_${function} ${frame_${function}})
    elseif(DEFINED frame_${base})
        set(own_${function} ${frame_${base}})
    elseif(movesStack_${function} AND NOT function MATCHES "^__(init|ctors_end|trampolines_start)$")
        message(FATAL_ERROR "The player's ${function} moves the stack pointer by itself")
    else()
        math(EXPR own_${function} "${pushes_${function}} + 2")
    endif()
    set(deep_${function} ${own_${function}})
endforeach()

# Deepest chains, by relaxation: a chain can be no longer than the number of functions.
list(LENGTH functions rounds)
foreach(round RANGE ${rounds})
    set(changed OFF)
    foreach(function IN LISTS functions)
        foreach(callee IN LISTS calls_${function})
            if(DEFINED deep_${callee})
                math(EXPR through "${own_${function}} + ${deep_${callee}}")
                if(through GREATER deep_${function})
                    set(deep_${function} ${through})
                    set(changed ON)
                endif()
            endif()
        endforeach()
    endforeach()
    if(NOT changed)
        break()
    endif()
endforeach()
if(changed)
    message(FATAL_ERROR "The player calls itself round in a circle: its stack cannot be bounded")
endif()

set(deepestInterrupt 0)
foreach(function IN LISTS functions)
    if(function MATCHES "^__vector_[0-9]+$" AND deep_${function} GREATER deepestInterrupt)
        set(deepestInterrupt ${deep_${function}})
    endif()
endforeach()
math(EXPR stack "${deep_main} + ${deepestInterrupt}")
math(EXPR free "${ramSize} - ${staticRam} - ${stack}")
message(STATUS "The player: ${flashEnd} of ${flashLimit} bytes of flash; RAM: ${staticRam} "
               "static, ${stack} of stack at most (main ${deep_main}, interrupt "
               "${deepestInterrupt}), ${free} free")
if(free LESS RAM_MARGIN)
    message(FATAL_ERROR "The player's static RAM (${staticRam} bytes) and deepest stack (${stack}) "
                        "leave ${free} of its ${ramSize} bytes free, less than ${RAM_MARGIN}")
endif()

# Import libraries for system DLLs that the program needs only now and then:
# the DLL is loaded on the first call instead of at every start. Each gives
# an interface target <dll>_delay. The 32-bit build imports them as usual
# (its decorated names would need every argument size here).
include_guard(GLOBAL)

function(bravik_delay_import dll)
    set(target ${dll}_delay)
    add_library(${target} INTERFACE)
    if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
        target_link_libraries(${target} INTERFACE ${dll})
        return()
    endif()
    set(dir ${CMAKE_BINARY_DIR}/delay-imports)
    list(JOIN ARGN "\n" exports)
    file(WRITE ${dir}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    add_custom_command(OUTPUT ${dir}/lib${target}.a
        COMMAND ${CMAKE_DLLTOOL} --input-def ${dir}/${dll}.def --output-delaylib ${dir}/lib${target}.a
        DEPENDS ${dir}/${dll}.def)
    add_custom_target(${target}_library DEPENDS ${dir}/lib${target}.a)
    add_dependencies(${target} ${target}_library)
    target_link_libraries(${target} INTERFACE ${dir}/lib${target}.a delayimp)
endfunction()

bravik_delay_import(comdlg32 GetOpenFileNameA GetSaveFileNameA)
bravik_delay_import(dbghelp MiniDumpWriteDump)
bravik_delay_import(msacm32 acmDriverAddA acmDriverClose acmDriverOpen acmDriverRemove)
bravik_delay_import(msimg32 TransparentBlt)
bravik_delay_import(quartz AMGetErrorTextA)
bravik_delay_import(wininet HttpOpenRequestA HttpQueryInfoA HttpSendRequestA InternetCloseHandle InternetConnectA
    InternetCrackUrlA InternetGetLastResponseInfoA InternetOpenA InternetOpenUrlA InternetQueryDataAvailable
    InternetQueryOptionA InternetReadFile InternetSetOptionA InternetSetOptionExA InternetWriteFile)
bravik_delay_import(winmm mciSendCommandA mixerClose mixerGetControlDetailsA mixerGetDevCapsA mixerGetLineControlsA
    mixerGetLineInfoA mixerGetNumDevs mixerOpen mixerSetControlDetails)
bravik_delay_import(ws2_32 WSACleanup WSAGetLastError WSAStartup closesocket connect freeaddrinfo getaddrinfo recv select
    send socket)

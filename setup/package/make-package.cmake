# Builds Bravik's installer package with wixl: copies the program's files
# without their debug information, writes program-files.wxs (a component for
# each file; the COM servers' components also write what their
# DllRegisterServer writes) and links it with bravik.wxs.
#
# cmake -DARCH=x64|x86 -DFILES=<list file> -DCOM_SERVERS=<list file>
#       -DCLASS_ID_DIR=<folder> -DVERSION=<a.b.c.d> -DMANUFACTURER=<name>
#       -DPRODUCT_CODE=<guid> -DOBJCOPY=<objcopy> -DTEMPLATE=<bravik.wxs>
#       -DOUTPUT=<msi> -P make-package.cmake
#
# FILES names one file a line. COM_SERVERS names one server a line: its file,
# "|", and the sources that hold its class table (the kit's ComModuleClass
# entries); the headers in CLASS_ID_DIR declare the class ids (NCT_DECLARE_GUID).

function(xml_escape text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The id of a file in the package: its name, other characters than letters,
# digits, "_" and "." made "_".
function(file_id path out)
    get_filename_component(name "${path}" NAME)
    string(REGEX REPLACE "[^A-Za-z0-9_.]" "_" name "${name}")
    set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The registry form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} of each declared class id.
set(declarations "")
file(GLOB headers "${CLASS_ID_DIR}/*.h")
foreach(header IN LISTS headers)
    file(READ "${header}" text)
    string(APPEND declarations "${text}")
endforeach()
function(class_id name out)
    string(REGEX MATCH "NCT_DECLARE_GUID\\(${name},([^)]*)\\)" found "${declarations}")
    string(REGEX REPLACE "[ \t\n]|0x" "" numbers "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" numbers "${numbers}")
    list(LENGTH numbers count)
    if(NOT found OR NOT count EQUAL 11)
        message(FATAL_ERROR "No declaration of ${name}")
    endif()
    set(widths 8 4 4 2 2 2 2 2 2 2 2)
    set(parts "")
    foreach(index RANGE 10)
        list(GET widths ${index} width)
        list(GET numbers ${index} part)
        string(LENGTH "${part}" length)
        while(length LESS width)
            string(PREPEND part "0")
            math(EXPR length "${length} + 1")
        endwhile()
        string(TOUPPER "${part}" part)
        list(APPEND parts "${part}")
    endforeach()
    list(GET parts 0 a)
    list(GET parts 1 b)
    list(GET parts 2 c)
    list(SUBLIST parts 3 2 d)
    list(SUBLIST parts 5 6 e)
    string(JOIN "" d ${d})
    string(JOIN "" e ${e})
    set(${out} "{${a}-${b}-${c}-${d}-${e}}" PARENT_SCOPE)
endfunction()

# The registry values of a COM server's classes, as DllRegisterServer writes
# them: the class's name, InprocServer32 (the installed file, apartment
# threaded) and, for a control, the "Control" key.
function(class_registry sources fileId out)
    set(values "")
    set(count 0)
    foreach(source IN LISTS sources)
        file(READ "${source}" text)
        string(REGEX MATCHALL "{&(CLSID_[A-Za-z0-9_]+), L\"[^\"]*\", (true|false)," entries "${text}")
        foreach(entry IN LISTS entries)
            string(REGEX MATCH "{&(CLSID_[A-Za-z0-9_]+), L\"([^\"]*)\", (true|false)," parts "${entry}")
            set(name "${CMAKE_MATCH_1}")
            xml_escape("${CMAKE_MATCH_2}" className)
            set(control "${CMAKE_MATCH_3}")
            class_id(${name} clsid)
            set(key "CLSID\\${clsid}")
            string(APPEND values
                "        <RegistryValue Root=\"HKCR\" Key=\"${key}\" Type=\"string\" Value=\"${className}\"/>\n"
                "        <RegistryValue Root=\"HKCR\" Key=\"${key}\\InprocServer32\" Type=\"string\" Value=\"[#${fileId}]\"/>\n"
                "        <RegistryValue Root=\"HKCR\" Key=\"${key}\\InprocServer32\" Name=\"ThreadingModel\" Type=\"string\" Value=\"Apartment\"/>\n")
            if(control STREQUAL "true")
                string(APPEND values "        <RegistryValue Root=\"HKCR\" Key=\"${key}\\Control\" Name=\"*\" Type=\"string\" Value=\"\"/>\n")
            endif()
            math(EXPR count "${count} + 1")
        endforeach()
    endforeach()
    if(count EQUAL 0)
        message(FATAL_ERROR "No classes found in ${sources}")
    endif()
    set(${out} "${values}" PARENT_SCOPE)
endfunction()

if(ARCH STREQUAL "x64")
    set(win64 yes)
    set(programFiles ProgramFiles64Folder)
else()
    set(win64 no)
    set(programFiles ProgramFilesFolder)
endif()

file(STRINGS "${COM_SERVERS}" servers)
foreach(server IN LISTS servers)
    string(FIND "${server}" "|" bar)
    string(SUBSTRING "${server}" 0 ${bar} file)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${server}" ${start} -1 sources)
    file_id("${file}" id)
    set(serverSources_${id} "${sources}")
endforeach()

get_filename_component(workDir "${OUTPUT}" DIRECTORY)
set(filesDir "${workDir}/files-${ARCH}")
file(REMOVE_RECURSE "${filesDir}")
file(MAKE_DIRECTORY "${filesDir}")
file(STRINGS "${FILES}" files)
set(components "")
set(refs "")
foreach(file IN LISTS files)
    file_id("${file}" id)
    get_filename_component(name "${file}" NAME)
    execute_process(COMMAND "${OBJCOPY}" --strip-debug "${file}" "${filesDir}/${name}" RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
        message(FATAL_ERROR "Cannot copy the program file ${file}")
    endif()
    # wixl takes sources relative to the folder it runs in.
    xml_escape("files-${ARCH}/${name}" source)
    string(APPEND components
        "      <Component Id=\"c_${id}\" Guid=\"*\" Win64=\"${win64}\">\n"
        "        <File Id=\"${id}\" Name=\"${name}\" Source=\"${source}\" KeyPath=\"yes\"/>\n")
    if(DEFINED serverSources_${id})
        class_registry("${serverSources_${id}}" ${id} values)
        string(APPEND components "${values}")
    endif()
    string(APPEND components "      </Component>\n")
    string(APPEND refs "      <ComponentRef Id=\"c_${id}\"/>\n")
endforeach()

set(fragment "${workDir}/program-files-${ARCH}.wxs")
file(WRITE "${fragment}.new"
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!-- Written by make-package.cmake. -->\n"
    "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n"
    "  <Fragment>\n"
    "    <DirectoryRef Id=\"INSTALLDIR\">\n"
    "${components}"
    "    </DirectoryRef>\n"
    "    <ComponentGroup Id=\"ProgramFiles\">\n"
    "${refs}"
    "    </ComponentGroup>\n"
    "  </Fragment>\n"
    "</Wix>\n")
file(RENAME "${fragment}.new" "${fragment}")

execute_process(
    COMMAND wixl -a ${ARCH} -D Version=${VERSION} -D Manufacturer=${MANUFACTURER} -D ProductCode=${PRODUCT_CODE}
        -D Win64=${win64} -D ProgramFilesFolder=${programFiles} -o "${OUTPUT}.new" "${TEMPLATE}" "${fragment}"
    WORKING_DIRECTORY "${workDir}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}.new")
    message(FATAL_ERROR "wixl failed (${result})")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")

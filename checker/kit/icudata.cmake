# Writes a smaller copy of ICU's data for the disc kit: only what the launcher can use, the
# code page converters with their aliases (documents in Windows, DOS and Mac code pages, CJK
# included), normalisation and the character property tables; not the locale, time zone,
# currency, unit, collation, break iteration and transliteration data (Qt keeps its own
# locale data). Run with cmake -P and -DLIBRARY= (libicudata.so.NN) -DOBJCOPY= -DICUPKG=
# -DNAME= (icudtNNl) -DWORK= (a folder) -DOUTPUT= (the .dat to write).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/items")
# The library's read-only data section is the data package, nothing else.
execute_process(COMMAND "${OBJCOPY}" -O binary --only-section=.rodata "${LIBRARY}" "${WORK}/${NAME}.dat"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${ICUPKG}" -l "${WORK}/${NAME}.dat" OUTPUT_VARIABLE items COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" items "${items}")
set(keep "")
foreach(item IN LISTS items)
    if(item MATCHES "^[^/]+\\.(cnv|icu|nrm|spp|cfu)$" OR item MATCHES "^(root|res_index|pool)\\.res$")
        string(APPEND keep "${item}\n")
    endif()
endforeach()
if(NOT keep MATCHES "cnvalias\\.icu")
    message(FATAL_ERROR "${LIBRARY} holds no converter aliases: not ICU's data package")
endif()
file(WRITE "${WORK}/keep.lst" "${keep}")
execute_process(COMMAND "${ICUPKG}" -x "${WORK}/keep.lst" -d "${WORK}/items" "${WORK}/${NAME}.dat"
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${ICUPKG}" -s "${WORK}/items" -a "${WORK}/keep.lst" new "${OUTPUT}"
    COMMAND_ERROR_IS_FATAL ANY)

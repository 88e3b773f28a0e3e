# cmake -DNM=llvm-nm -DDLL=Orbiter.exe -DOUT=file.def -DOBJECTS="a.obj;b.obj" -P write_import_def.cmake
#
# Writes the module-definition file of DLL from what the objects import: every undefined
# __imp_ symbol, under the name the compiler gave it.
execute_process(COMMAND ${NM} --undefined-only --format=just-symbols ${OBJECTS}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${OBJECTS}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
set(names)
foreach(s IN LISTS symbols)
  if(s MATCHES "^__imp_(.+)$")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "the objects import nothing from ${DLL}")
endif()
string(REPLACE ";" "\n" text "${names}")
file(WRITE ${OUT}.tmp "LIBRARY ${DLL}\nEXPORTS\n${text}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)

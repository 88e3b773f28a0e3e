# The pictures the README shows, made by vesselbench itself: the heavy ship's and the
# scout's drawings and the demo run's plot.
#   cmake -DVESSELBENCH=build/bin/vesselbench -DOUT=docs -P cmake/docs_pictures.cmake
# writes them into OUT; with -DCOMPARE=docs it makes them into OUT and fails unless they
# are the same as the files in COMPARE.
foreach(var VESSELBENCH OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "docs_pictures.cmake needs -D${var}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${OUT})

function(make_picture)
  execute_process(COMMAND ${VESSELBENCH} ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "vesselbench ${ARGN} failed: ${err}")
  endif()
endfunction()

make_picture(draw Corvane --out ${OUT}/corvane.svg)
make_picture(draw Tessil --out ${OUT}/tessil.svg)
make_picture(run --quiet --plot ${OUT}/demo.svg --save ${OUT}/demo-saved.scn)
file(REMOVE ${OUT}/demo-saved.scn)

if(DEFINED COMPARE)
  set(stale)
  foreach(picture corvane.svg tessil.svg demo.svg)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${picture} ${COMPARE}/${picture} RESULT_VARIABLE differs)
    if(differs)
      list(APPEND stale ${picture})
    endif()
  endforeach()
  if(stale)
    message(FATAL_ERROR "docs/ is not current: ${stale} differ from what vesselbench draws now; "
                        "run 'cmake --build --preset default --target docs' and commit docs/")
  endif()
endif()

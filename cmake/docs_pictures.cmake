# The pictures the README and the players' manual show, made by vesselbench itself: the
# heavy ship's and the scout's drawings and the demo run's plot, and renders of both
# craft for the manual (in OUT/Corvane-Tessil/).
#   cmake -DVESSELBENCH=build/bin/vesselbench -DOUT=docs -P cmake/docs_pictures.cmake
# writes them into OUT; with -DCOMPARE=docs it makes them into OUT and fails unless they
# are the same as the files in COMPARE: the drawings byte for byte, the renders by
# -DPNG_COMPARE=PROGRAM (a PNG may differ by rounding from one build to another).
cmake_minimum_required(VERSION 3.25)
foreach(var VESSELBENCH OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "docs_pictures.cmake needs -D${var}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${OUT} ${OUT}/Corvane-Tessil)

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

# the manual's renders
set(renders)
function(make_render name)
  make_picture(render ${ARGN} --size 800x600 --out ${OUT}/Corvane-Tessil/${name})
  set(renders ${renders} ${name} PARENT_SCOPE)
endfunction()
make_render(corvane-three-quarter.png Corvane --view three-quarter)
make_render(corvane-top.png Corvane --view top)
make_render(corvane-bay-open.png Corvane --anim 0=1 --dock Tessil --view three-quarter)
make_render(corvane-bay-open-top.png Corvane --anim 0=1 --dock Tessil --view top)
make_render(tessil-three-quarter.png Tessil --view three-quarter)
make_render(tessil-top.png Tessil --view top)

if(DEFINED COMPARE)
  set(stale)
  foreach(picture corvane.svg tessil.svg demo.svg)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${picture} ${COMPARE}/${picture} RESULT_VARIABLE differs)
    if(differs)
      list(APPEND stale ${picture})
    endif()
  endforeach()
  foreach(picture IN LISTS renders)
    if(DEFINED PNG_COMPARE)
      execute_process(COMMAND ${PNG_COMPARE} ${OUT}/Corvane-Tessil/${picture} ${COMPARE}/Corvane-Tessil/${picture}
                      RESULT_VARIABLE differs OUTPUT_VARIABLE how)
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/Corvane-Tessil/${picture}
                              ${COMPARE}/Corvane-Tessil/${picture} RESULT_VARIABLE differs)
      set(how "")
    endif()
    if(differs)
      string(STRIP "${how}" how)
      list(APPEND stale "Corvane-Tessil/${picture} ${how}")
    endif()
  endforeach()
  # every render in COMPARE is one that is made
  file(GLOB kept RELATIVE ${COMPARE}/Corvane-Tessil ${COMPARE}/Corvane-Tessil/*.png)
  foreach(picture IN LISTS kept)
    if(NOT picture IN_LIST renders)
      list(APPEND stale "Corvane-Tessil/${picture} (no longer made)")
    endif()
  endforeach()
  if(stale)
    message(FATAL_ERROR "docs/ is not current: ${stale} differ from what vesselbench draws now; "
                        "run 'cmake --build --preset default --target docs' and commit docs/")
  endif()
endif()

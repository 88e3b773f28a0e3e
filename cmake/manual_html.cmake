# The players' manual as one HTML page, for a Windows without a Markdown viewer:
#   cmake -DCMARK=cmark-gfm -DMARKDOWN=docs/Corvane-Tessil.md -DHTML=Doc/Corvane-Tessil.html -P cmake/manual_html.cmake
# cmark-gfm turns the Markdown, tables and all, into the page's body; the page's title is
# the first heading.
foreach(var CMARK MARKDOWN HTML)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "manual_html.cmake needs -D${var}=...")
  endif()
endforeach()
execute_process(COMMAND ${CMARK} --extension table --to html ${MARKDOWN} RESULT_VARIABLE rc OUTPUT_VARIABLE body ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${CMARK} could not read ${MARKDOWN}: ${err}")
endif()
file(STRINGS ${MARKDOWN} headings REGEX "^# ")
list(GET headings 0 title)
string(REGEX REPLACE "^# +" "" title "${title}")
set(style "body { font-family: sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }
table { border-collapse: collapse; } th, td { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left; }
img { max-width: 100%; } code { background: #f2f2f2; padding: 0 0.2em; }")
file(WRITE ${HTML} "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>${title}</title>\n"
                  "<style>\n${style}\n</style>\n</head>\n<body>\n${body}</body>\n</html>\n")

# Writes one document made from the program's option table:
#   cmake -DPROGRAM=path/to/dirscry -DKIND=man -DOUTPUT=file -P generate-doc.cmake
# (KIND is a value of --generate). The file is replaced only when the
# program succeeded, so a failed run leaves no half-written document.
execute_process(COMMAND "${PROGRAM}" "--generate=${KIND}" OUTPUT_FILE "${OUTPUT}.new"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.new")
  message(FATAL_ERROR "${PROGRAM} --generate=${KIND} failed: ${result}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")

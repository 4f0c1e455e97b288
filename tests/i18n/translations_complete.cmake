# Reads every source file with lupdate into a copy of the English translation and fails when a
# text of the interface has no translation (unfinished) or the translation keeps a text the
# program no longer has (vanished, obsolete). The kept .ts is not touched.
#   cmake -DLUPDATE=... -DTS=kivra_en.ts -DLIST=sources.lst -DWORK=dir -P translations_complete.cmake
file(MAKE_DIRECTORY ${WORK})
set(copy ${WORK}/kivra_en.ts)
file(COPY_FILE ${TS} ${copy})
execute_process(
  COMMAND ${LUPDATE} -silent -locations none -no-ui-lines -source-language ja -target-language en @${LIST} -ts ${copy}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${result}):\n${output}")
endif()
file(READ ${copy} ts)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*(<comment>[^<]*</comment>[ \n]*)?<translation type=\"(unfinished|vanished|obsolete)\"" open "${ts}")
list(LENGTH open count)
if(count GREATER 0)
  string(REPLACE ";" "\n" open "${open}")
  message(FATAL_ERROR "${count} texts of the interface need work in ${TS} "
    "(cmake --build --preset default --target update_translations, then translate):\n${open}")
endif()
string(REGEX MATCHALL "<message[ >]" messages "${ts}")
list(LENGTH messages total)
message(STATUS "PASS: all ${total} texts of the interface have their English translation")

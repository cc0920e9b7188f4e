# Fails unless the library's dynamic symbol table defines exactly the ten engine functions.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(expected HSCharRecognize HSCharacterAdaptation HSDeleteAdaptationCharacter HSEndCharRecogEngine
  HSExitAdaptation HSGetAdaptationCharacter HSGetAdaptationCharacterBufferLength
  HSGetAdaptationCharacterNumber HSInitAdaptation HSStartCharRecogEngine)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "exports are: ${names}")
endif()

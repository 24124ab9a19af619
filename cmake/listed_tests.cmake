# One test for each case that a runner script names, one a line, when run
# with --list: PREFIX.CASE runs "bash SCRIPT CASE ARGUMENT...".
#   quimbo_add_listed_tests(PREFIX SCRIPT ARGUMENT...)
function(quimbo_add_listed_tests prefix script)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  execute_process(COMMAND bash ${script} --list
    OUTPUT_VARIABLE cases RESULT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT listed EQUAL 0 OR cases STREQUAL "")
    message(FATAL_ERROR "${script} --list named no case")
  endif()
  string(REPLACE "\n" ";" cases "${cases}")
  foreach(case IN LISTS cases)
    add_test(NAME ${prefix}.${case} COMMAND bash ${script} ${case} ${ARGN})
  endforeach()
endfunction()

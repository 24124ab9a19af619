# quimbo for DOS (cmake/dos-i386.cmake): QUIMBO.COM, the FreeDOS package
# QUIMBO.ZIP and, with QUIMBO_BUILD_TESTS, the DOS suite's runs in DOSBox.

# The start of every DOS program of the build, linked as an object: nothing
# calls it, so no archive would hand it to the linker.
add_library(quimbo_dos_start OBJECT src/dos_runtime.cpp)
target_link_libraries(quimbo_dos_start PRIVATE quimbo_warnings quimbo_no_runtime)

# A DOS program named NAME.COM, from its sources, on the start:
#   quimbo_dos_program(TARGET NAME)
function(quimbo_dos_program target name)
  target_link_libraries(${target} PRIVATE quimbo_dos_start)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX .COM
                        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/dos-com.ld)
endfunction()
quimbo_dos_program(quimbo QUIMBO)

# The FreeDOS package, in the layout that FreeDOS's package tools install
# under the DOS directory (C:\FDOS, say): APPINFO\QUIMBO.LSM, the package's
# record; BIN\QUIMBO.COM; and in DOC\QUIMBO\ a README.TXT, the licence and the
# shipped collection, every text in CR LF. The record's date is the version's
# in CHANGELOG.md.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md version_heading
     REGEX "^## ${PROJECT_VERSION} \\([0-9-]+\\)$" LIMIT_COUNT 1)
string(REGEX REPLACE ".*\\(([0-9-]+)\\)$" "\\1" QUIMBO_RELEASE_DATE "${version_heading}")
if(NOT QUIMBO_RELEASE_DATE MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
  message(FATAL_ERROR "CHANGELOG.md has no heading for version ${PROJECT_VERSION}")
endif()
set(package_tree ${PROJECT_BINARY_DIR}/freedos)
set(package_zip ${PROJECT_BINARY_DIR}/QUIMBO.ZIP)
configure_file(${PROJECT_SOURCE_DIR}/packaging/QUIMBO.LSM ${package_tree}/APPINFO/QUIMBO.LSM @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/packaging/README-dos.txt ${package_tree}/DOC/QUIMBO/README.TXT @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${package_tree}/DOC/QUIMBO/LICENSE.TXT @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${package_zip}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quimbo> BIN/QUIMBO.COM
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/QUIMBO.TXT DOC/QUIMBO/QUIMBO.TXT
  COMMAND ${CMAKE_COMMAND} -E rm -f ${package_zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${package_zip} --format=zip --mtime=${QUIMBO_RELEASE_DATE}
          APPINFO/QUIMBO.LSM BIN/QUIMBO.COM DOC/QUIMBO/README.TXT DOC/QUIMBO/LICENSE.TXT DOC/QUIMBO/QUIMBO.TXT
  WORKING_DIRECTORY ${package_tree}
  DEPENDS quimbo ${PROJECT_SOURCE_DIR}/data/QUIMBO.TXT ${package_tree}/APPINFO/QUIMBO.LSM
          ${package_tree}/DOC/QUIMBO/README.TXT ${package_tree}/DOC/QUIMBO/LICENSE.TXT
  VERBATIM)
add_custom_target(freedos_package ALL DEPENDS ${package_zip})

if(QUIMBO_BUILD_TESTS)
  enable_testing()
  # CLOCK.COM, the suite's own program, which reads DOS's clock around a run.
  add_executable(dos_clock tests/quimbo/dos/clock.cpp)
  target_link_libraries(dos_clock PRIVATE quimbo_core quimbo_warnings quimbo_no_runtime)
  quimbo_dos_program(dos_clock CLOCK)

  set(QUIMBO_LINUX_PROGRAMS "" CACHE PATH "A Linux build tree whose quimbo the DOS runs are compared with")
  if(NOT QUIMBO_LINUX_PROGRAMS)
    message(FATAL_ERROR "set QUIMBO_LINUX_PROGRAMS to a Linux build tree (scripts/test --dos does)")
  endif()
  include(${PROJECT_SOURCE_DIR}/cmake/faketime.cmake)
  # One test for each sitting that the runner names, each one boot of DOSBox.
  include(${PROJECT_SOURCE_DIR}/cmake/listed_tests.cmake)
  quimbo_add_listed_tests(dos_run ${PROJECT_SOURCE_DIR}/tests/quimbo/dos_run.sh ${PROJECT_BINARY_DIR}
                          ${QUIMBO_LINUX_PROGRAMS} ${FAKETIME_LIBRARY} ${PROJECT_SOURCE_DIR}/data/QUIMBO.TXT
                          ${package_zip})
  add_test(NAME freedos_package_layout
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/quimbo/freedos_package_test.sh ${package_zip} ${PROJECT_VERSION}
            ${PROJECT_SOURCE_DIR}/data/QUIMBO.TXT)
endif()

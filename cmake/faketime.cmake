# libfaketime sets the clock of a real run, under wine and DOSBox too: the
# build machine's own, in its multiarch directory, which a cross-build's
# compiler does not know, so dpkg names it there.
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE faketime_multiarch
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(faketime_multiarch ${CMAKE_LIBRARY_ARCHITECTURE})
endif()
find_file(FAKETIME_LIBRARY libfaketime.so.1
  PATHS /usr/lib/${faketime_multiarch}/faketime /usr/lib/faketime /usr/local/lib/faketime
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT FAKETIME_LIBRARY)
  message(FATAL_ERROR "libfaketime was not found: install the Debian package faketime")
endif()

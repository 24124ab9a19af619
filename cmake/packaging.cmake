# The release artefacts, made by CPack from the install rules: a Debian
# package on Linux (cpack -G DEB) and a zip of the Windows folder (cpack -G
# ZIP in the cross-build).
set(CPACK_PACKAGE_NAME quimbo)
set(CPACK_PACKAGE_VENDOR "the quimbo authors")
set(CPACK_PACKAGE_CONTACT ${QUIMBO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show a quotation drawn at random, at every login")
# The long description, in lines of the width that package tools show.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "quimbo shows one quotation, drawn at random from the clock, from a plain"
  "text collection, behind a short banner, with a colour code before every"
  "piece of its output. Run at every login, it greets with a new quote."
  ""
  "It comes with a collection of 188 quotes and with tools for the people who"
  "keep collections and read quotes on today's terminals: quimbo-check reports"
  "every place where a collection shows other than it was written,"
  "quimbo-colour shows the colour codes on a terminal, and quimbo-import makes"
  "a collection from files of quotes.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quimbo-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUIMBO_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The dependencies come from what the programs load: the C library alone
  # for a program that needs nothing more.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

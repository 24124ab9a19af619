# The Windows zip, made by CPack from the install rules of the cross-build
# (cpack -G ZIP); the Debian package is made from debian/ by dpkg-buildpackage.
if(WIN32)
  set(CPACK_PACKAGE_NAME quimbo)
  set(CPACK_PACKAGE_VENDOR "the quimbo authors")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show a quotation drawn at random, at every login")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quimbo-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endif()

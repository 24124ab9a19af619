# Where everything is installed, from one set of rules. quimbo is a game: the
# Debian package puts it in games/ and its collection in share/games/quimbo/
# (debian/rules sets the two variables below); a build by hand keeps them
# in the prefix's bin/ and share/quimbo/. On Windows everything lies in one
# folder, beside quimbo.exe.
if(WIN32)
  set(CMAKE_INSTALL_BINDIR . CACHE PATH "Where the programs are installed")
endif()
include(GNUInstallDirs)
if(WIN32)
  set(quimbo_data_default .)
else()
  set(quimbo_data_default ${CMAKE_INSTALL_DATADIR}/quimbo)
endif()
set(QUIMBO_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where quimbo is installed, under the prefix")
set(QUIMBO_INSTALL_DATADIR ${quimbo_data_default} CACHE STRING
    "Where the shipped collection is installed, under the prefix")

# The licence and the changelog in the documentation directory, where the
# Debian package has them; its build turns this off, as debhelper installs
# its own from debian/.
option(QUIMBO_INSTALL_DOCS "Install the licence and the changelog in the documentation directory" ON)

# Installs a manual page in the section its name ends with, compressed as
# Debian keeps them; on Windows there is no manual.
function(quimbo_install_manual_page source)
  if(WIN32)
    return()
  endif()
  get_filename_component(name ${source} NAME)
  string(REGEX MATCH "[0-9]$" section ${name})
  set(compressed ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${source} ${compressed}
    DEPENDS ${source} VERBATIM)
  add_custom_target(manual_page_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

# The licence as the copyright, with the Debian changelog beside it, or in the
# Windows folder a short README.txt and the licence as LICENSE.txt, with CR LF
# line ends.
function(quimbo_install_documents)
  if(WIN32)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt ${PROJECT_BINARY_DIR}/README.txt
                   @ONLY NEWLINE_STYLE CRLF)
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
    return()
  endif()
  quimbo_install_login_example()
  if(NOT QUIMBO_INSTALL_DOCS)
    return()
  endif()
  set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${PROJECT_SOURCE_DIR}/debian/changelog ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${changelog})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()

# The line that shows a quote at every login, as an example in the
# documentation directory, with the paths of this install: they are known only
# when it runs (cmake --install --prefix may name another prefix), so the
# example is made then.
function(quimbo_install_login_example)
  set(template ${PROJECT_SOURCE_DIR}/packaging/quimbo-login.sh.in)
  set(made ${PROJECT_BINARY_DIR}/examples/quimbo-login.sh)
  install(CODE "
    set(QUIMBO_COLLECTION_DIR \"\${CMAKE_INSTALL_PREFIX}/${QUIMBO_INSTALL_DATADIR}\")
    set(QUIMBO_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${QUIMBO_INSTALL_GAMESDIR}/quimbo\")
    set(QUIMBO_COLOUR_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quimbo-colour\")
    configure_file(\"${template}\" \"${made}\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/examples\" TYPE FILE
         FILES \"${made}\")")
endfunction()

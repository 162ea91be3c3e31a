# What `cmake --install` puts where, and the packages CPack makes of it
# (scripts/package drives both): on Linux a Debian package laid out by
# GNUInstallDirs, on Windows a zip archive (and, from the same files, the
# installer of packaging/windows).
if(NOT DEFINED CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/dirscry" CACHE PATH "Documentation (DATAROOTDIR/doc/dirscry)")
endif()
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME dirscry)
set(CPACK_PACKAGE_VENDOR "The Dirscry developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find files by name or wildcard mask in the directories of PATH")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://dirscry.example.org/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # The archive holds one folder with the program, the README and the licence.
  install(TARGETS dirscry RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME dirscry-${PROJECT_VERSION}-windows-x86_64)
  # The installer and the package managers' manifests (packaging/windows)
  # take the archive's name, version and descriptions from here (before
  # include(CPack), which leaves its source package's name in the variable).
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/package.json.in
                 ${CMAKE_BINARY_DIR}/packaging/windows-package.json @ONLY)
  include(CPack)
  return()
endif()

# The manual page and the completions, written by the program itself from
# its option table after every build of it.
set(docs_dir ${CMAKE_BINARY_DIR}/docs)
set(doc_kinds man complete-bash complete-zsh complete-fish)
set(doc_files dirscry.1 dirscry.bash _dirscry dirscry.fish)
set(doc_outputs)
foreach(kind file IN ZIP_LISTS doc_kinds doc_files)
  add_custom_command(
    OUTPUT ${docs_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${docs_dir}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:dirscry> -DKIND=${kind}
            -DOUTPUT=${docs_dir}/${file} -P ${PROJECT_SOURCE_DIR}/cmake/generate-doc.cmake
    DEPENDS dirscry ${PROJECT_SOURCE_DIR}/cmake/generate-doc.cmake
    COMMENT "Writing ${file} (dirscry --generate=${kind})"
    VERBATIM)
  list(APPEND doc_outputs ${docs_dir}/${file})
endforeach()
add_custom_target(dirscry_docs ALL DEPENDS ${doc_outputs})

install(TARGETS dirscry RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${docs_dir}/dirscry.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs_dir}/dirscry.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME dirscry)
install(FILES ${docs_dir}/_dirscry DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${docs_dir}/dirscry.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# In the Debian package (CPack sets DIRSCRY_DEBIAN_PACKAGE, below), Debian
# policy also wants the manual page compressed with gzip -9n and the
# copyright file and changelog of packages in the documentation folder.
find_program(DIRSCRY_GZIP gzip)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${CMAKE_BINARY_DIR}/debian/copyright COPYONLY)
install(CODE "set(DIRSCRY_GZIP \"${DIRSCRY_GZIP}\")
set(DIRSCRY_DEBIAN_DIR \"${CMAKE_BINARY_DIR}/debian\")
set(DIRSCRY_MAN_DIR \"${CMAKE_INSTALL_MANDIR}/man1\")
set(DIRSCRY_DOC_DIR \"${CMAKE_INSTALL_DOCDIR}\")")
install(CODE [[
  if(DIRSCRY_DEBIAN_PACKAGE)
    if(NOT DIRSCRY_GZIP)
      message(FATAL_ERROR "gzip is needed to build the Debian package")
    endif()
    # file(INSTALL) adds DESTDIR itself; gzip needs the whole path.
    file(INSTALL "${DIRSCRY_DEBIAN_DIR}/copyright" "${DIRSCRY_DEBIAN_DIR}/changelog"
         DESTINATION "${CMAKE_INSTALL_PREFIX}/${DIRSCRY_DOC_DIR}")
    set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    foreach(file "${root}/${DIRSCRY_MAN_DIR}/dirscry.1" "${root}/${DIRSCRY_DOC_DIR}/changelog")
      execute_process(COMMAND "${DIRSCRY_GZIP}" -9nf "${file}" RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip ${file} failed: ${result}")
      endif()
    endforeach()
  endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_CUSTOM_INSTALL_VARIABLES DIRSCRY_DEBIAN_PACKAGE=TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Dirscry developers <dirscry@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees only the libraries the program is linked with; the
# digests open libcrypto.so.3 at run time, so the package that holds it here
# (libssl3 on Debian 12) is named by hand, from the release that brought the
# EVP functions they use (3.0.0). CPack adds the worked-out ones after it.
find_program(DIRSCRY_DPKG_QUERY dpkg-query)
if(DIRSCRY_DPKG_QUERY)
  execute_process(COMMAND ${DIRSCRY_DPKG_QUERY} -S "*/${CMAKE_LIBRARY_ARCHITECTURE}/libcrypto.so.3"
                  OUTPUT_VARIABLE libcrypto_owner ERROR_QUIET RESULT_VARIABLE libcrypto_query)
endif()
if(DIRSCRY_DPKG_QUERY AND libcrypto_query EQUAL 0 AND libcrypto_owner MATCHES "^([^:,\n]+)")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1} (>= 3.0.0)")
else()
  message(WARNING "No installed package holds libcrypto.so.3: the Debian package cannot name "
                  "the one the digests load")
endif()
# ICU is opened at run time too (libicuuc.so.N and libicui18n.so.N, N the
# major version of the headers built against, libicu72 on Debian 12). Every
# release of one major version has the functions used, so the name is enough.
find_path(DIRSCRY_ICU_INCLUDE_DIR unicode/uvernum.h HINTS ${ICU_INCLUDE_DIRS} REQUIRED)
file(STRINGS "${DIRSCRY_ICU_INCLUDE_DIR}/unicode/uvernum.h" icu_major_line
     REGEX "^#define U_ICU_VERSION_MAJOR_NUM [0-9]+")
string(REGEX MATCH "[0-9]+$" icu_major "${icu_major_line}")
if(DIRSCRY_DPKG_QUERY)
  execute_process(COMMAND ${DIRSCRY_DPKG_QUERY} -S "*/${CMAKE_LIBRARY_ARCHITECTURE}/libicuuc.so.${icu_major}"
                  OUTPUT_VARIABLE icu_owner ERROR_QUIET RESULT_VARIABLE icu_query)
endif()
if(DIRSCRY_DPKG_QUERY AND icu_query EQUAL 0 AND icu_owner MATCHES "^([^:,\n]+)")
  list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
  list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
else()
  message(WARNING "No installed package holds libicuuc.so.${icu_major}: the Debian package "
                  "cannot name the ICU the program loads")
endif()
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Dirscry finds files by name or wildcard mask in the directories of PATH\n"
    "and lists them, with optional sizes, times, attributes, CRC32, MD5,\n"
    "SHA-1 and SHA-256 digests and the version block of Windows executables.\n"
    "Results can be sorted, limited to the first or last N, coloured and\n"
    "summarised.")
include(CPack)

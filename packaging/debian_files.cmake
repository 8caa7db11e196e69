# Run by cpack between installing into its staging directory and packing it: the program
# stripped, the man page and the documents compressed as Debian wants them, the changelog and
# the copyright file.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
set(doc "${usr}/share/doc/pelto")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_PELTO_SOURCE_DIR}/packaging/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_PELTO_SOURCE_DIR}/README.md" "${doc}/README.md")
# SOURCE_DATE_EPOCH, when set, fixes the date, so the same sources give the same package.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
     "pelto (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Pelto ${CPACK_PACKAGE_VERSION} as a Debian package.\n\n"
     " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
execute_process(
  COMMAND strip --strip-unneeded --remove-section=.comment --remove-section=.note
          "${usr}/bin/pelto"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND gzip -9nf "${usr}/share/man/man1/pelto.1" "${doc}/README.md" "${doc}/changelog"
  COMMAND_ERROR_IS_FATAL ANY)

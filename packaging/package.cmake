# The Debian package, built by CPack (bash scripts/package.sh). Everything that
# `cmake --install` puts under the prefix goes into it, below /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME posbench)
set(CPACK_PACKAGE_VENDOR "posbench developers")
# The project has no address of its own yet: example.org is the placeholder reserved for
# that. Set the real maintainer with -DPOSBENCH_PACKAGE_CONTACT="Name <mail>".
set(POSBENCH_PACKAGE_CONTACT "posbench developers <posbench@example.org>" CACHE STRING
  "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${POSBENCH_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bench-test tools for point-of-sale scales and receipt printers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The receipt images of the virtual printer are drawn with this font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The tools load the sound library when they first play a sound; without it they are silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
# CPack puts the summary first and turns the empty line into the paragraph mark.
set(CPACK_PACKAGE_DESCRIPTION
  "Valmora asks a scale that speaks the NCI weight protocol for its weight on a
serial port and shows the reply and the scale status. Corvane sends ESC/POS
test prints, print modes and cuts to a receipt printer and opens cash drawers
through an external drawer program.

A virtual scale and a virtual printer on pseudo-terminals let both tools run
without hardware; posbench-devices gives serial devices the COM names the
tools use.")

# The Debian changelog and copyright, which every package carries.
set(posbench_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/posbench)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
  @ONLY)
set(posbench_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${posbench_changelog}
  COMMAND sh -c "gzip -9n < '${CMAKE_BINARY_DIR}/packaging/changelog' > '${posbench_changelog}'"
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(posbench_changelog ALL DEPENDS ${posbench_changelog})
install(FILES ${posbench_changelog} DESTINATION ${posbench_doc_dir} RENAME changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${posbench_doc_dir})

# The device check's timer, its lane list and the alerting rules. The units and the lane
# list live outside the prefix, so they are a component of their own that only the
# package installs: cmake --install of the build tree leaves the system alone.
set(posbench_systemd ${CMAKE_SOURCE_DIR}/packaging/systemd)
install(FILES ${posbench_systemd}/posbench-check.service ${posbench_systemd}/posbench-check.timer
  DESTINATION /lib/systemd/system COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${posbench_systemd}/lanes DESTINATION /etc/posbench COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/prometheus/posbench-alerts.yml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/posbench/prometheus)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};posbench;ALL;/;${CMAKE_BINARY_DIR};posbench;system;/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/conffiles
  ${CMAKE_SOURCE_DIR}/packaging/prerm ${CMAKE_SOURCE_DIR}/packaging/postrm)
# The check's timer writes for node_exporter's textfile collector.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "prometheus-node-exporter")

include(CPack)

# The Debian package (scripts/package makes it). Runtime dependencies come from the libraries that
# every installed program and library links (dpkg-shlibdeps): Qt, X11, libusb, ALSA and espeak-ng
# (which brings its voices) appear as soon as the programs that use them are built.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scribo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Scribo developers <scribo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese handwriting input for pen tablets")
# The long description; CPack puts the summary line before it and formats it for the control file.
set(CPACK_PACKAGE_DESCRIPTION "Write anywhere on a pen tablet and see the ink live over the screen;
after a short pause the characters are cut apart, recognised by the Glyphex
engine and typed into the focused X11 application, with candidate windows for
corrections and word association, spoken proofreading, a pen-as-mouse mode and
printed virtual keys.

Includes the tablet simulator tabletsim and the engine's command-line front
end glyphex.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows speak Chinese: without a CJK font every caption would be empty boxes. dpkg-shlibdeps
# adds the libraries to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei")
# udev applies the tablet access rule; without it only root can open the tablets.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/postinst ${CMAKE_CURRENT_SOURCE_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

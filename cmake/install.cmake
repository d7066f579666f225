# Installing the game as a desktop program: the binary, its generated data, a desktop entry,
# the icon at the theme's usual sizes and AppStream metadata; the online service with its
# systemd unit; and a Debian package of the same tree (`cpack -G DEB`).
include(GNUInstallDirs)

set(TESSILO_APP_ID "com.tallowbyte.tessilo")
# The store page, as the game's build settings give it (app/build_settings.h holds the default).
set(TESSILO_HOMEPAGE "${TESSILO_STORE_URL}")
if(NOT TESSILO_HOMEPAGE)
  set(TESSILO_HOMEPAGE "https://tallowbyte.example/tessilo")
endif()
set(desktop_file "${CMAKE_BINARY_DIR}/desktop/${TESSILO_APP_ID}.desktop")
set(metainfo_file "${CMAKE_BINARY_DIR}/desktop/${TESSILO_APP_ID}.metainfo.xml")
configure_file("${CMAKE_SOURCE_DIR}/app/desktop/tessilo.desktop.in" "${desktop_file}" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/app/desktop/tessilo.metainfo.xml.in" "${metainfo_file}" @ONLY)

# Each program with its manual page: the game and its simulator in section 6, the server, a
# system service, in section 8.
foreach(program tessilo tessilo-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    install(FILES "${CMAKE_SOURCE_DIR}/app/desktop/${program}.6"
            DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
  endif()
endforeach()
if(TARGET tessilo-server)
  install(FILES "${CMAKE_SOURCE_DIR}/app/desktop/tessilo-server.8"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man8")
endif()
# The service needs no art: the rules take their sizes from the game's own table. Its unit names
# the binary where this install puts it, so the path is filled in at install time (the package
# installs under /usr whatever this build was configured with).
if(TARGET tessilo-server)
  # A system service, in sbin (and a game's package may have nothing in usr/bin).
  install(TARGETS tessilo-server RUNTIME DESTINATION "${CMAKE_INSTALL_SBINDIR}")
  set(unit_source "${CMAKE_SOURCE_DIR}/server/systemd/tessilo-server.service.in")
  set(unit_file "${CMAKE_BINARY_DIR}/systemd/tessilo-server.service")
  install(CODE "
    file(READ \"${unit_source}\" unit)
    string(REPLACE \"@TESSILO_SERVER_BINARY@\"
           \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SBINDIR}/tessilo-server\" unit \"\${unit}\")
    file(WRITE \"${unit_file}\" \"\${unit}\")")
  install(FILES "${unit_file}" DESTINATION lib/systemd/system)
endif()
# The game finds its data at ../share/tessilo/assets from its own folder.
install(DIRECTORY "${TESSILO_ASSET_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tessilo/assets"
        PATTERN ".generated" EXCLUDE)
install(FILES "${desktop_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${metainfo_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CMAKE_SOURCE_DIR}/app/desktop/copyright" "${CMAKE_SOURCE_DIR}/app/desktop/changelog"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tessilo")
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${TESSILO_ICON_DIR}/${size}x${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${TESSILO_APP_ID}.png")
endforeach()

set(CPACK_PACKAGE_NAME "tessilo")
set(CPACK_PACKAGE_VENDOR "Tallowbyte")
set(CPACK_PACKAGE_CONTACT "Tallowbyte <games@tallowbyte.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Action-puzzle game: slide rows of orbs to match colours")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Coloured orbs drop in small figures and settle into a grid. Drag a whole row
sideways, with wrap-around, to make groups of three or more of a colour; they
are scored as chains and removed, and cascades follow. Counter, dual-colour,
multicolour and chameleon orbs and five kinds of bombs keep every level
different.
.
Every colour can carry its own symbol, the flashes can be made gentle, and the
game plays with a mouse, the keyboard or a gamepad, against a local or an
online leaderboard.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Debian's layout for a game: the program in /usr/games, the manual page and the changelog
# compressed (the installed tree keeps bin/ and plain files).
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/deb_layout.cmake")
# The fonts are found through fontconfig at run time, and libcurl is opened when a service is
# named, so no library of the binaries names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lato, fonts-dejavu-core, fonts-dejavu-extra, libcurl4")
set(CPACK_GENERATOR "DEB")
include(CPack)

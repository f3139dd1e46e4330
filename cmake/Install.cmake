# The installed layout, and the build tree's copy of it.
#
# Every host finds its data at <its folder>/../share/kelvora (engine/DataLocation),
# so the layout below is the one rule; no build or source path is baked into a
# binary for it. The build tree mirrors the layout: share/kelvora/tables links to
# the source tables, beside the hosts' build folders (sim/, app/, server/).
# Included after the hosts' folders, so the targets exist.

file(RELATIVE_PATH kelvora_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/kelvora)
if(NOT kelvora_data_from_bin STREQUAL "../share/kelvora")
  message(FATAL_ERROR "The hosts find their data at <bin>/../share/kelvora; "
    "CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR put it at ${kelvora_data_from_bin}")
endif()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share/kelvora)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data/tables ${CMAKE_BINARY_DIR}/share/kelvora/tables
  SYMBOLIC)

# Binaries. The window's player-facing name is `kelvora`, a link beside it, so
# the build, its checks and scripts keep calling kelvora-app.
install(TARGETS kelvora-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kelvora-app)
  install(TARGETS kelvora-app RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "file(CREATE_LINK kelvora-app
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kelvora\" SYMBOLIC)")
endif()
if(TARGET kelvora-server)
  install(TARGETS kelvora-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Read at run time: the design tables. The window's stage art, sounds, drawn
# icons and glyph list are compiled into it as Qt resources, so nothing of
# them is installed as loose files; the Chinese font comes from the system
# (fonts-noto-cjk, a dependency of the package).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/tables/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvora/tables
  FILES_MATCHING PATTERN "*.csv")

add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)

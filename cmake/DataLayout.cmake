# Where the run-time data lives, installed and in the build tree.
# The build tree keeps its copy laid out as an installed prefix's share/tarvex, so a binary run
# from the build tree reads the same files an installed one does.
include(GNUInstallDirs)
set(TARVEX_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tarvex)
set(TARVEX_BUILD_DATA_DIR ${PROJECT_BINARY_DIR}/share/tarvex)
# The lookup goes from the binary's own folder, so the prefix may move after installing.
file(RELATIVE_PATH TARVEX_DATA_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tarvex)

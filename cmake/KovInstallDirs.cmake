# Where `cmake --install` puts things (FHS and XDG): programs in bin/, the package with its resource
# modules and the libraries it shares with the host in lib/<multiarch>/kov13000/ whatever the
# prefix, documentation and man pages under share/. Included before the folders, which need
# the package folder's place relative to bin/.
include(GNUInstallDirs)
# GNUInstallDirs gives lib/<multiarch> only for the /usr prefix; the package folder is under
# lib/<multiarch> for every prefix, so that a scratch install has the packages' layout.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(kov_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(kov_libdir ${CMAKE_INSTALL_LIBDIR})
endif()
set(KOV_INSTALL_PKGDIR ${kov_libdir}/kov13000)
# The administrator's tool has its own copy of the platform library, so that the server package
# needs nothing from the desktop package.
set(KOV_INSTALL_TOOLLIBDIR ${kov_libdir}/kov13000-servidor)
file(RELATIVE_PATH KOV_PKGDIR_FROM_BINDIR /${CMAKE_INSTALL_BINDIR} /${KOV_INSTALL_PKGDIR})
file(RELATIVE_PATH KOV_TOOLLIBDIR_FROM_BINDIR /${CMAKE_INSTALL_BINDIR} /${KOV_INSTALL_TOOLLIBDIR})

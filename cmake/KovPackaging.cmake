# Two Debian packages, one per install component: "kov13000" (the desktop program) and
# "kov13000-servidor" (the application server, its service and the administrator's tool).
# `cmake --build --preset release --target package` writes them into the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kov13000)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "KOV13000")
set(KOV_PACKAGE_MAINTAINER "Equipe KOV13000 <equipe@kov13000.com.br>" CACHE STRING
    "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${KOV_PACKAGE_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL desktop server)
# Files under /etc go to their absolute place, so the whole tree is staged with DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries of each package, for dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME kov13000)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION misc)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SQL drivers of the general
# database, the font that stands in for Arial and Qt's SVG icon engine, which draws the command
# glyphs and the window icon. The glyphs' theme and Qt's own texts in Portuguese are recommended:
# without them the command buttons have no glyphs and Qt's own dialogs speak English.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, fonts-liberation, libqt6svg6")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "breeze-icon-theme, qt6-translations-l10n")
# The first line is the synopsis; the others, each under 80 characters, the long description.
string(JOIN "\n" CPACK_COMPONENT_DESKTOP_DESCRIPTION
  "calendário de dias não úteis por operador (KOV13000)"
  "O programa kov_host, que carrega o módulo Pkg_KOV13000: a tela Calendário de"
  "Dias não Úteis por Operador e os diálogos Descrição e Cadastramento"
  "Automático. Os dias ficam no servidor de aplicação (kov13000-servidor); os"
  "operadores, no banco de dados geral.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME kov13000-servidor)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
# pg_dump, for the backups of a PostgreSQL database (kov_appserver --backup).
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql-client")
string(JOIN "\n" CPACK_COMPONENT_SERVER_DESCRIPTION
  "servidor de aplicação do calendário de dias não úteis (KOV13000)"
  "O servidor kov_appserver atende o módulo KOV13000.rdmCalendOper em JSON-RPC"
  "2.0 sobre TCP e guarda os dias não úteis em SQLite ou PostgreSQL. Traz a"
  "unidade do systemd, o temporizador da cópia de segurança noturna e o arquivo"
  "de configuração em /etc/kov13000.")
# The settings files are the administrator's: dpkg keeps their edits on upgrade.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/desktop/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/server/conffiles
    ${PROJECT_SOURCE_DIR}/packaging/debian/server/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/server/prerm
    ${PROJECT_SOURCE_DIR}/packaging/debian/server/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each package's copyright and changelog, where Debian wants them.
foreach(component_and_package desktop:kov13000 server:kov13000-servidor)
  string(REPLACE ":" ";" pair ${component_and_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/${package}/changelog.Debian.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/${package}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog VERBATIM)
  add_custom_target(kov_changelog_${component} ALL DEPENDS ${changelog})
  install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  # What lintian reports that does not apply to these packages, each line with its reason.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/${component}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package}
          COMPONENT ${component})
endforeach()

include(CPack)

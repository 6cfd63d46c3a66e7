# Install rules, by component: "desktop" (kov_host, the package, its resources, help, desktop
# entry) and "server" (kov_appserver, its systemd units, the administrator's tool, settings).

# Installed programs find the shared libraries through a run path relative to themselves.
set_target_properties(kov_host PROPERTIES INSTALL_RPATH "$ORIGIN/${KOV_PKGDIR_FROM_BINDIR}")
set_target_properties(kov_platform kov_qtview Pkg_KOV13000 PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS kov_host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
install(TARGETS kov_platform kov_qtview Pkg_KOV13000
        LIBRARY DESTINATION ${KOV_INSTALL_PKGDIR} COMPONENT desktop)
install(FILES ${KOV_PACKAGE_RESOURCE_MODULES} DESTINATION ${KOV_INSTALL_PKGDIR} COMPONENT desktop)
install(FILES packaging/desktop/kov_host.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES packaging/desktop/kov_host.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT desktop)
install(DIRECTORY ${KOV_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        COMPONENT desktop)
# The help: a short guide, and the package's help topics (which the view shows from the package's
# own resources) as files any browser opens.
install(FILES docs/help/ajuda.html DESTINATION ${CMAKE_INSTALL_DATADIR}/kov13000/ajuda
        COMPONENT desktop)
if(EXISTS ${PROJECT_SOURCE_DIR}/package/help)
  install(DIRECTORY package/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kov13000/ajuda
          COMPONENT desktop FILES_MATCHING PATTERN "*.html")
endif()

install(TARGETS kov_appserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
if(TARGET kov_ferioper)
  set_target_properties(kov_ferioper PROPERTIES INSTALL_RPATH "$ORIGIN/${KOV_TOOLLIBDIR_FROM_BINDIR}")
  install(TARGETS kov_ferioper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(TARGETS kov_platform LIBRARY DESTINATION ${KOV_INSTALL_TOOLLIBDIR} COMPONENT server)
endif()
# Files whose place or text depends on the prefix given at install time (cpack gives /usr).
function(kov_install_for_prefix component kind source)
  install(CODE "
    set(kov_source \"${PROJECT_SOURCE_DIR}/${source}\")
    set(kov_kind ${kind})
    set(kov_bindir \"${CMAKE_INSTALL_BINDIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallForPrefix.cmake\")" COMPONENT ${component})
endfunction()
foreach(unit kov_appserver.service kov_appserver-backup.service kov_appserver-backup.timer)
  kov_install_for_prefix(server unit packaging/systemd/${unit})
endforeach()
kov_install_for_prefix(server etc packaging/etc/kov_appserver.conf)
kov_install_for_prefix(desktop etc packaging/etc/kov_host.conf)

# Man pages, compressed as Debian wants them.
set(kov_man_pages)
set(kov_pages kov_appserver.1:server kov_host.1:desktop)
if(TARGET kov_ferioper)
  list(APPEND kov_pages kov_ferioper.1:server)
endif()
foreach(page ${kov_pages})
  string(REPLACE ":" ";" page_and_component ${page})
  list(GET page_and_component 0 name)
  list(GET page_and_component 1 component)
  set(compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/docs/man/${name} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${name} VERBATIM)
  list(APPEND kov_man_pages ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()
add_custom_target(kov_man_pages ALL DEPENDS ${kov_man_pages})

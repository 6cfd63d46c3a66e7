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
# own resources) as files any browser opens. No program reads them, so they are documentation.
set(kov_help_dir ${CMAKE_INSTALL_DATADIR}/doc/kov13000/ajuda)
install(FILES docs/help/ajuda.html DESTINATION ${kov_help_dir} COMPONENT desktop)
if(EXISTS ${PROJECT_SOURCE_DIR}/package/help)
  install(DIRECTORY package/help/ DESTINATION ${kov_help_dir}
          COMPONENT desktop FILES_MATCHING PATTERN "*.html")
endif()
# Registered with doc-base, so that documentation browsers list the help.
install(FILES packaging/debian/desktop/doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
        RENAME kov13000-ajuda COMPONENT desktop)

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
    set(kov_build_dir \"${CMAKE_BINARY_DIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallForPrefix.cmake\")" COMPONENT ${component})
endfunction()
foreach(unit kov_appserver.service kov_appserver-backup.service kov_appserver-backup.timer)
  kov_install_for_prefix(server unit packaging/systemd/${unit})
endforeach()
kov_install_for_prefix(server etc packaging/etc/kov_appserver.conf)
kov_install_for_prefix(desktop etc packaging/etc/kov_host.conf)

# Man pages, built from each program's own option table (tools/manpage) and the page's template
# (docs/man/NAME.1.in) into the build folder, and compressed as Debian wants them.
set(kov_man_pages)
foreach(page kov_appserver:server kov_host:desktop kov_ferioper:server)
  string(REPLACE ":" ";" page_and_component ${page})
  list(GET page_and_component 0 name)
  list(GET page_and_component 1 component)
  set(template ${PROJECT_SOURCE_DIR}/docs/man/${name}.1.in)
  set(generated ${CMAKE_BINARY_DIR}/man/${name}.1)
  set(compressed ${generated}.gz)
  # A sanitizer build's generators run with the tests' ASAN_OPTIONS: no leak report at exit.
  add_custom_command(OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:${name}_page> ${template} ${generated}
    DEPENDS ${name}_page ${template} VERBATIM)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9n -c ${generated} > ${compressed}
    DEPENDS ${generated} VERBATIM)
  list(APPEND kov_man_pages ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()
add_custom_target(kov_man_pages ALL DEPENDS ${kov_man_pages})

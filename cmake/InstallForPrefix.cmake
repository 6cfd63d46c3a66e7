# Run at install time (install(CODE) includes it), when the final prefix is known, for the files
# whose place or text depends on it: the settings files go to /etc for the /usr prefix and to
# PREFIX/etc otherwise; the systemd units name the installed kov_appserver.
# In: kov_source (the file), kov_kind ("etc" or "unit"), kov_bindir (relative to the prefix),
# kov_build_dir (the build folder: an install runs from any directory, as any user who can write
# the prefix, so nothing is written where it runs).
if(kov_kind STREQUAL "etc")
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(kov_destination /etc/kov13000)
  else()
    set(kov_destination "${CMAKE_INSTALL_PREFIX}/etc/kov13000")
  endif()
  file(INSTALL DESTINATION "${kov_destination}" TYPE FILE FILES "${kov_source}")
else()
  set(KOV_BINDIR "${CMAKE_INSTALL_PREFIX}/${kov_bindir}")
  get_filename_component(kov_name "${kov_source}" NAME)
  # A folder of this install's own, removed after: installs from one build (a cpack and a
  # scratch install, say) may run at once.
  string(RANDOM LENGTH 12 kov_install_key)
  set(kov_folder "${kov_build_dir}/units-for-install/${kov_install_key}")
  configure_file("${kov_source}" "${kov_folder}/${kov_name}" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system" TYPE FILE
       FILES "${kov_folder}/${kov_name}")
  file(REMOVE_RECURSE "${kov_folder}")
endif()

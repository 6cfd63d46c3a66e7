#!/bin/sh
# CMAKE_STRIP of the release builds: strips as debhelper's dh_strip does, so that the packages
# carry no .comment and .note sections, and a shared library keeps its dynamic symbols only.
set -e
case "$1" in
  *.so | *.so.*) exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$1" ;;
  *) exec strip --remove-section=.comment --remove-section=.note "$1" ;;
esac

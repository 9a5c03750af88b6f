# Puts the shipped configuration (conf.bd) and the first-run marker (Llistats/primera.bd) into the
# program folder, unless the program folder already holds a conf.bd of its own: once the program
# has run there, conf.bd holds the user's settings and the marker's absence records that the first
# run is over, and neither a rebuild nor `make clean` may undo that. A conf.bd that is still the one
# installed last is refreshed, so a changed default reaches a folder nobody has configured.
#   cmake -DSHIPPED_CONF=... -DSHIPPED_MARKER=... -DINSTALLED_COPY=... -DBIN_DIR=... -P InstalarConfiguracion.cmake
set(conf "${BIN_DIR}/conf.bd")
if(NOT EXISTS "${conf}")
  file(COPY_FILE "${SHIPPED_CONF}" "${conf}")
  file(COPY_FILE "${SHIPPED_CONF}" "${INSTALLED_COPY}")
  file(COPY_FILE "${SHIPPED_MARKER}" "${BIN_DIR}/Llistats/primera.bd")
elseif(EXISTS "${INSTALLED_COPY}")
  file(SHA256 "${conf}" current)
  file(SHA256 "${INSTALLED_COPY}" installed)
  file(SHA256 "${SHIPPED_CONF}" shipped)
  if(current STREQUAL installed AND NOT current STREQUAL shipped)
    file(COPY_FILE "${SHIPPED_CONF}" "${conf}")
    file(COPY_FILE "${SHIPPED_CONF}" "${INSTALLED_COPY}")
  endif()
endif()

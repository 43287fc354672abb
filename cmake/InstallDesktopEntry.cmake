# Run by `cmake --install`: the desktop entry names the program by its installed path, which
# only the install knows. TW_DESKTOP_TEMPLATE and TW_DESKTOP_ENTRY are set by the install before.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
# Quoted as an Exec argument: the characters a quoted argument escapes, each with a backslash
# that the entry's string escaping doubles, and % as the entry's own %%.
set(TW_PROGRAM "${prefix}/bin/tumblewick")
string(REPLACE "\\" "\\\\\\\\" TW_PROGRAM "${TW_PROGRAM}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\\\${special}" TW_PROGRAM "${TW_PROGRAM}")
endforeach()
string(REPLACE "%" "%%" TW_PROGRAM "${TW_PROGRAM}")
configure_file("${TW_DESKTOP_TEMPLATE}" "${TW_DESKTOP_ENTRY}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${TW_DESKTOP_ENTRY}")

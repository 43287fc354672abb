# cmake --install build --prefix PREFIX: the game in PREFIX/bin, its sample data in
# PREFIX/share/tumblewick (where the game finds it from its own folder), and what a desktop lists
# it by: the desktop entry, the icon at three sizes in the hicolor theme and the AppStream
# metadata. The paths are fixed, since the game looks for its data at ../share/tumblewick.
set(TW_APP_ID com.quorvane.tumblewick)
set(TW_DESKTOP_FILES ${CMAKE_SOURCE_DIR}/content/desktop)
set(data ${CMAKE_BINARY_DIR}/data)

install(TARGETS tumblewick RUNTIME DESTINATION bin)

# Only the sample files: never what a game of an older layout wrote into the data folder.
string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" data_pattern "${data}")
install(DIRECTORY ${data}/ DESTINATION share/tumblewick
  REGEX "^${data_pattern}/[Dd][Aa][Tt][Aa]$" EXCLUDE
  PATTERN "*.cached" EXCLUDE
  PATTERN ".generated" EXCLUDE)

foreach(size 48 128 256)
  install(FILES ${data}/icons/tumblewick-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TW_APP_ID}.png)
endforeach()

install(FILES ${TW_DESKTOP_FILES}/${TW_APP_ID}.metainfo.xml DESTINATION share/metainfo)

install(CODE "set(TW_DESKTOP_TEMPLATE \"${TW_DESKTOP_FILES}/${TW_APP_ID}.desktop.in\")
  set(TW_DESKTOP_ENTRY \"${CMAKE_BINARY_DIR}/install/${TW_APP_ID}.desktop\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)

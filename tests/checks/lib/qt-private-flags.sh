# Sourced by the checks that compile the rich-text library by hand: the include
# folders of Qt's own private headers, which its document reaches into.
qt_inc="$(pkg-config --variable=includedir Qt6Gui)"
qt_ver="$(pkg-config --modversion Qt6Gui)"
qt_private_cflags="-I$qt_inc/QtCore/$qt_ver -I$qt_inc/QtCore/$qt_ver/QtCore -I$qt_inc/QtGui/$qt_ver -I$qt_inc/QtGui/$qt_ver/QtGui"

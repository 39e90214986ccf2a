# The shell's shared helpers. Paths are taken from this file's folder, so it can be included
# from tests/ or from tests/shell/.
set(_shell_tests ${CMAKE_CURRENT_LIST_DIR})
add_qt_test(shell_format SOURCES ${_shell_tests}/tst_format.cpp LIBS shellcore)
add_qt_test(shell_untutil SOURCES ${_shell_tests}/tst_untutil.cpp LIBS shellcore)
add_qt_test(shell_memowriter SOURCES ${_shell_tests}/tst_memowriter.cpp LIBS shellcore)
add_qt_test(shell_memofile SOURCES ${_shell_tests}/tst_memofile.cpp LIBS shellcore)
add_qt_test(shell_hostnamedialog SOURCES ${_shell_tests}/tst_hostnamedialog.cpp LIBS shellcore)

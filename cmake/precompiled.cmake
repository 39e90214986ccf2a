# Precompiled headers: Qt's and the standard library's headers, parsed once per kind of target instead of
# again in every file. Each kind has a host library of its own (one empty file); targets of that kind reuse
# its header. GCC takes a precompiled header only where every macro defined when it was made is defined the
# same way (more are fine unless its headers test them), so a host links the fewest Qt modules of its kind,
# and every test links the same ones (QtTest's headers test their macros). Only system headers go in, named
# with <>: a change to our own headers then rebuilds no precompiled header, and ccache finds the same header
# in every clone.
# GCC only by default: where the macros differ it compiles without the header, where clang stops.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  option(BRENTA_PCH "Precompile Qt's and the standard library's headers" ON)
else()
  option(BRENTA_PCH "Precompile Qt's and the standard library's headers" OFF)
endif()

set(BRENTA_PCH_CORE
  <algorithm> <array> <atomic> <climits> <cmath> <cstdint> <cstring> <deque> <functional> <limits> <map>
  <memory> <mutex> <optional> <set> <stdexcept> <string> <thread> <utility> <vector>
  <QByteArray> <QCoreApplication> <QCryptographicHash> <QDate> <QDateTime> <QDeadlineTimer> <QDir>
  <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
  <QMap> <QMutex> <QMutexLocker> <QObject> <QPointer> <QRandomGenerator> <QRegularExpression> <QSaveFile>
  <QSet> <QSettings> <QStandardPaths> <QString> <QStringList> <QTextStream> <QThread> <QTimer> <QVariant>
  <QVector> <QtEndian> <QtGlobal>)
set(BRENTA_PCH_WIDGETS ${BRENTA_PCH_CORE}
  <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QDialogButtonBox> <QFileDialog>
  <QFontDatabase> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QImage> <QKeyEvent>
  <QLabel> <QLineEdit> <QListWidget> <QMessageBox> <QPainter> <QPlainTextEdit> <QProgressBar> <QPushButton>
  <QRadioButton> <QRegularExpressionValidator> <QScrollArea> <QSpinBox> <QTabWidget> <QTimeEdit> <QTreeWidget>
  <QVBoxLayout> <QWidget>)
set(BRENTA_PCH_TEST ${BRENTA_PCH_WIDGETS} <QtTest> <QSignalSpy> <QProcess> <QTemporaryDir>
  <QHostAddress> <QTcpServer> <QTcpSocket> <QUdpSocket>)

# Qt's test module names each test's own folders in macros (for QFINDTESTDATA, which no test uses). Their
# values would make every test need a precompiled header of its own, and as absolute paths they make every
# clone's test objects differ for ccache: the tests go without them.
get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")

# The Qt modules each kind is compiled for; every test links the same (QtTest's headers test their macros).
set(BRENTA_PCH_CORE_QT Qt6::Core)
set(BRENTA_PCH_WIDGETS_QT Qt6::Widgets)
set(BRENTA_PCH_TEST_QT Qt6::Test Qt6::Widgets Qt6::Network)

if(BRENTA_PCH)
  foreach(kind CORE WIDGETS TEST)
    string(TOLOWER ${kind} name)
    add_library(pch_${name} STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
    target_link_libraries(pch_${name} PRIVATE ${BRENTA_PCH_${kind}_QT})
    target_precompile_headers(pch_${name} PRIVATE ${BRENTA_PCH_${kind}})
    set_target_properties(pch_${name} PROPERTIES AUTOMOC OFF)
  endforeach()
endif()

# Compiles TARGET with the precompiled headers of KIND (core, widgets or test); call it once its sources
# are all given. The target's moc file holds the moc output of its headers that declare a QObject (a .cpp
# includes its own): without such a header the file is empty, not worth loading the header for.
function(brenta_pch target kind)
  if(NOT BRENTA_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM pch_${kind})
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    get_filename_component(source ${source} ABSOLUTE)
    if(source MATCHES "\\.h$")
      file(STRINGS ${source} declares REGEX "Q_OBJECT" LIMIT_COUNT 1)
      if(declares)
        return()
      endif()
    endif()
  endforeach()
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp PROPERTIES
    SKIP_PRECOMPILE_HEADERS ON)
endfunction()

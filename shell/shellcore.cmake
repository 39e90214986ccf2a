# The shell's shared helpers, paths relative to shell/.
set(SHELLCORE_SOURCES
  format.h format.cpp
  untutil.h untutil.cpp
  fieldcaption.h fieldcaption.cpp
  datetimetext.h datetimetext.cpp
  memowriter.h memowriter.cpp
  memofile.h memofile.cpp
  hostnamedialog.h hostnamedialog.cpp
  resultmemo.h resultmemo.cpp
  errorbox.h errorbox.cpp
  digitedit.h digitedit.cpp
  servicestate.h servicestate.cpp
)

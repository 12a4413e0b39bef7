# Whether the build installs into the system's own prefix (/usr, where
# Debian's packages install). There it installs no run path: ld.so finds the
# libraries through its cache, and a run path would override the search path
# a user sets; and the pkg-config files name plain absolute paths. Any other
# prefix is self-contained: qorgraph finds the stand-ins beside itself
# ($ORIGIN), which the plain link line `cc prog.c -L$P/lib -lqorgraph ...
# -Wl,-rpath,$P/lib` relies on (a program's run path does not serve its
# libraries' own needs), and its pkg-config files find the prefix from where
# they lie. The tests that install the build into a scratch prefix need the
# latter and are left out of a build for the system's prefix.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(QOR_SYSTEM_PREFIX_DEFAULT ON)
else()
  set(QOR_SYSTEM_PREFIX_DEFAULT OFF)
endif()
option(QOR_SYSTEM_PREFIX "Install for the system's own prefix: no run paths, absolute pkg-config paths"
       ${QOR_SYSTEM_PREFIX_DEFAULT})

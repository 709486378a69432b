# The Debian package (scripts/package.sh: cpack -G DEB in the build folder). Its version is
# project()'s; the libraries it links are found by dpkg-shlibdeps. What the program loads
# without linking it is named here: Qt's SQLite driver (the embedded book) and screen plugins,
# and the Arabic font it is laid out with; the server's driver and Qt's Arabic dialogs are
# recommended.
set(CPACK_PACKAGE_NAME ${QOR_DESKTOP_ID})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Qor Accounts keeps the books of a business with several branches, in English
and Arabic (right to left): chart of accounts, vouchers, statements, trial
balances, profit and loss, an audit trail and checked backups. The book is one
embedded SQLite file or a PostgreSQL server database.")
set(CPACK_PACKAGE_CONTACT "Qor Accounts developers <qoraccounts@localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)

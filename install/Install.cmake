# `cmake --install build --prefix <folder>` lays out a program folder: the
# programs, the installation settings and the folders the programs expect.
# The database is then created by `<folder>/orvane-setup <folder>`. Setup.ini
# holds the database password: owner only (an office that shares the folder
# widens it to the group that runs the program).
install(TARGETS orvane Tessaly orvane-setup RUNTIME DESTINATION .)
install(DIRECTORY DESTINATION DBS)
install(DIRECTORY DESTINATION Image)
install(DIRECTORY DESTINATION FormIni)
install(CODE "
    if(NOT EXISTS \"\${CMAKE_INSTALL_PREFIX}/Setup.ini\")
        file(INSTALL \"${CMAKE_SOURCE_DIR}/install/Setup.ini\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}\"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
    endif()")
# The sample postal-code database, unless the folder has one already.
install(CODE "
    if(NOT EXISTS \"\${CMAKE_INSTALL_PREFIX}/DBS/dbPost.mdb\")
        file(INSTALL \"${ORVANE_PROGRAM_DIR}/DBS/dbPost.mdb\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/DBS\")
    endif()")

# Puts the starter project into a program folder that has no project yet; a
# user's own project is never replaced. Run with -DSOURCE_DIR= -DPROGRAM_DIR=.
# The sample channel's address is relative to the program folder, so the
# project keeps working when the folder is moved.
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Samples")
configure_file("${SOURCE_DIR}/assets/starter/welcome-feed.xml" "${PROGRAM_DIR}/Samples/welcome-feed.xml" COPYONLY)
if(NOT EXISTS "${PROGRAM_DIR}/Data/Velmora.xml")
  configure_file("${SOURCE_DIR}/assets/starter/Velmora.xml.in" "${PROGRAM_DIR}/Data/Velmora.xml" @ONLY NEWLINE_STYLE CRLF)
endif()

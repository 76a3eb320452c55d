# Copies the programs' pages into the site folder, marked as pages of the
# site (data-site on their root element), so that over http(s) they link the
# site's manifest and register its service worker; the pages outside the
# site stay without either.
#   cmake -DPAGES=a.html,b.html -DSITE=FOLDER -P site_pages.cmake
string(REPLACE "," ";" pages "${PAGES}")
foreach(page IN LISTS pages)
    file(READ ${page} text)
    string(REPLACE "<html lang=\"en\">" "<html lang=\"en\" data-site>" marked "${text}")
    if(marked STREQUAL text)
        message(FATAL_ERROR "${page} has no <html lang=\"en\"> to mark")
    endif()
    get_filename_component(name ${page} NAME)
    file(WRITE ${SITE}/${name} "${marked}")
endforeach()

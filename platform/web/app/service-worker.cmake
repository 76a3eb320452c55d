# Writes the site folder's service worker from its template: the files it
# keeps (files of the site, in this order) and a hash of their names and
# contents, which names its cache. Two builds of one commit give the same
# worker; any change of a file gives another.
#   cmake -DSITE=FOLDER -DTEMPLATE=service-worker.js.in -DFILES=a,b,... -P service-worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(quoted "")
set(digests "")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} digest)
    list(APPEND quoted "'${file}'")
    string(APPEND digests "${digest}  ${file}\n")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 QUORVEL_SITE_HASH)
list(JOIN quoted ", " QUORVEL_SITE_FILE_LIST)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)

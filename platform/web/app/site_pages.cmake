# Copies the programs' pages into the site folder as pages of the site:
# marked (data-site on their root element), so that over http(s) they link
# the site's manifest and register its service worker; with the site's head
# lines (HEAD, a file: what a phone's home screen reads besides the
# manifest); and with a heading, the page's name in HEADINGS (in the order
# of PAGES), beside a link back to the site's index. The pages outside the
# site stay without any of it, as pages that work on their own.
#   cmake -DPAGES=a.html,b.html -DHEADINGS=A,B -DHEAD=site-head.html -DSITE=FOLDER -P site_pages.cmake
string(REPLACE "," ";" pages "${PAGES}")
string(REPLACE "," ";" headings "${HEADINGS}")
file(READ ${HEAD} head)
string(APPEND head [[
<style>
  #site-header { display: flex; flex-wrap: wrap; align-items: baseline; justify-content: space-between; gap: 0 16px; margin: 0 4px; }
  #site-header h1 { margin: 0; font-size: 1.3em; }
  #site-header a { display: inline-block; min-height: 48px; line-height: 48px; color: #8cf; }
</style>
]])
set(header [[
  <header id="site-header"><h1>@heading@</h1><a href="index.html">Quorvel's front page</a></header>
]])

# The text with the one occurrence of anchor replaced, or a fatal error.
function(replace_once text anchor replacement output)
    string(FIND "${text}" "${anchor}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the page has no ${anchor}")
    endif()
    string(REPLACE "${anchor}" "${replacement}" replaced "${text}")
    set(${output} "${replaced}" PARENT_SCOPE)
endfunction()

foreach(page heading IN ZIP_LISTS pages headings)
    file(READ ${page} text)
    replace_once("${text}" "<html lang=\"en\">" "<html lang=\"en\" data-site>" text)
    replace_once("${text}" "</head>" "${head}</head>" text)
    string(CONFIGURE "${header}" page_header @ONLY)
    replace_once("${text}" "<main>\n" "<main>\n${page_header}" text)
    get_filename_component(name ${page} NAME)
    file(WRITE ${SITE}/${name} "${text}")
endforeach()

// The key lists' check on small lists of each format, against a program
// whose keys are Escape (ends it), r (revolving) and t (spin): each fault
// is reported with the file and the key, and a list that agrees has none.
#include <algorithm>
#include <string>
#include <vector>

#include "key_lists.h"

namespace {

// Feeds small hand-written list texts to CheckKeys and compares the messages it returns with exact
// expected strings. A row's path picks, through ListOf, the KeyList whose parser reads that
// format, while the map below takes the place of what ObserveKeys would have noted. A path that
// finds no list fails the test and its row is skipped, and the remaining rows still run. Byte 27
// is Escape in ASCII.
const KeyEffects kEffects = {{27, kEnds}, {'r', "revolving"}, {'t', "spin"}};

KeyList ListOf(const std::string& path) {
    const std::vector<KeyList> lists = KeyListsOf("quorvel");
    const auto list = std::find_if(lists.begin(), lists.end(), [&path](const KeyList& l) { return l.path == path; });
    // EXPECT_NE records the failure but lets the function go on, so the end iterator must not be
    // dereferenced below; the value-initialised KeyList returned instead has a null parse, which
    // the test loop takes as its sign to skip the row.
    EXPECT_NE(list, lists.end()) << path;
    return list != lists.end() ? *list : KeyList{};
}

TEST(KeyListCheck, NamesTheFileAndTheKeyOfEachFault) {
    const struct {
        const char* path;
        std::string text;
        // Compared as a whole, so wording, number and order count. In the README row m is listed
        // but has no effect in kEffects, and r turns revolving but has no line; z passes because
        // the quorvel column says nothing for it, although the quorvel-trace column names a
        // switch.
        std::vector<std::string> faults;
    } cases[] = {
        {"README.md",
         "## Keys\n\n"
         "| Key    | `quorvel`   | `quorvel-trace` |\n"
         "|--------|-------------|-----------------|\n"
         "| Escape | end it      | end it          |\n"
         "| t      | spin on/off | spin on/off     |\n"
         "| m      | bob on/off  | bob on/off      |\n"
         "| z      | nothing     | swing on/off    |\n",
         {"README.md: key m of quorvel: listed, but quorvel does nothing with it",
          "README.md: key r of quorvel missing: it turns quorvel's revolving switch"}},
        {"man/quorvel.6",
         ".SH KEYS\nKeys are case\\-sensitive.\n.TP\n.B Escape\nEnd the program.\n.TP\n.B r\n"
         "Switch the revolving off or on.\n.TP\n.B t\nSwitch the bob\nof the figure.\n.PP\nMore.\n.SH OUTPUT\n",
         {"man/quorvel.6: key t of quorvel: said to do \"Switch the bob of the figure.\", but it turns quorvel's "
          "spin switch (no \"spin\" in what is said)"}},
        {"man/quorvel.6", ".SH KEYS\n.TP\nEscape\nEnd the program.\n.SH OUTPUT\n",
         {"man/quorvel.6: cannot read its keys of quorvel: a .TP not followed by .B NAME"}},
        {"platform/windows/README.txt",
         "Keys (case-sensitive):\n\n"
         "    Key      quorvel.exe          quorvel-trace.exe\n"
         "    r        revolving            -\n"
         "    t        spin of the view     spin of the view\n"
         "    Esc      end the program      end the program\n\nMore.\n",
         {"platform/windows/README.txt: key Esc of quorvel: not a key name (a character, or Escape)",
          "platform/windows/README.txt: key Escape of quorvel missing: it ends quorvel"}},
        {"packaging/quorvel.metainfo.xml.in",
         "<p>\n  The key r switches the revolving off and on, t the spin of the\n  view, and Escape ends the program.\n</p>",
         {}},
        {"packaging/quorvel.metainfo.xml.in",
         "<p>The key r switches the revolving, t the spin, z the swing, and Escape ends it.</p>",
         {"packaging/quorvel.metainfo.xml.in: key z of quorvel: listed, but quorvel does nothing with it"}},
        {"platform/web/keys/quorvel.js",
         "Module['offerKeys']([\n    { name: 't', code: 114, label: 'Spin of the view' },\n]);\n",
         {"platform/web/keys/quorvel.js: cannot read its keys of quorvel: key t has code 114"}},
        {"tests/e2e/e2e_support.h",
         "inline const Program kPrograms[] = {{\"Viewer\", ViewerPath, {\"quorvel\", \"Quorvel\"}, {XK_t, XK_Escape}},\n",
         {"tests/e2e/e2e_support.h: key Escape of quorvel: listed among keys that turn a switch, but it ends quorvel"}},
        {"viewer/program.cpp",
         "// The viewer: the keys Escape (end the program), t (spin),\n// t (spin) and r (revolving).\n#include <x>\n",
         {"viewer/program.cpp: key t of quorvel: listed twice"}},
    };
    for (const auto& c : cases) {
        // Some rows share a path, so the trace shows the text, which tells them apart.
        SCOPED_TRACE(c.text);
        const KeyList list = ListOf(c.path);
        if (list.parse == nullptr) continue;  // failed in ListOf
        // An empty faults vector demands silence, as in the first metainfo row, where the keys
        // stand in running prose broken over lines.
        EXPECT_EQ(CheckKeys(list, c.text, "quorvel", kEffects), c.faults);
    }
}

}  // namespace

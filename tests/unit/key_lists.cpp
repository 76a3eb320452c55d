// What each program's Keyboard does, observed, and the parsers of the lists
// of keys as their files hold them. Each parser is strict for its file's
// format: a list it cannot find or read fails the check.
#include "key_lists.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace {

constexpr int kKeyReturned = 99;  // the child's status when the key returned

// Whether the key ends the program: pressed in a child process.
bool EndsTheProgram(void (*keyboard)(unsigned char, int, int), unsigned char key) {
    std::fflush(nullptr);  // or the child would write what is buffered again
    const pid_t child = fork();
    // The child has its own copy of the program's state, so whatever the key does there leaves the
    // switches of the test process as they were.
    if (child == 0) {
        keyboard(key, 0, 0);
        // Reached only if the key returned. _exit skips the exit handlers and stream buffers the
        // child inherited from the test process, and its status tells this case from a program
        // that ended itself with 0.
        _exit(kKeyReturned);
    }
    int status = 0;
    // A failed fork or wait is a test failure of its own, and the key then counts as one that does
    // not end the program.
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process to press key " << int{key} << " in";
        return false;
    }
    // Only a normal exit with status 0 counts as ending the program. A signal or a status other
    // than 0 and kKeyReturned fails the test, and the answer is still false.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKeyReturned)
        << "key " << int{key} << " ended the program other than with status 0";
    return false;
}

// The parsers' way out: CheckKeys catches the exception and turns its text into a fault. As the
// function never returns, a parser can go on after the call as if the condition were ruled out.
[[noreturn]] void Unreadable(const std::string& what) { throw std::runtime_error(what); }

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of nothing but blanks has no first character to cut from, so it gives an empty string.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every run of blanks and line ends as one blank.
std::string OneLine(const std::string& text) {
    return Trim(std::regex_replace(text, std::regex("\\s+"), " "));
}

// Empty lines are kept, as the tables' ends depend on them, but a line end that closes the text
// adds no further line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Turns a name from a list into the byte that Keyboard gets. Letter case counts, so "r" and "R"
// are different keys; a blank, an empty name or a longer word other than Escape gives nothing.
std::optional<unsigned char> KeyByte(const std::string& name) {
    if (name == "Escape") return 27;
    if (name.size() == 1 && std::isgraph(static_cast<unsigned char>(name[0])))
        return static_cast<unsigned char>(name[0]);
    return std::nullopt;
}

// The way back from KeyByte, for messages about keys that a list leaves out. A byte with no
// visible character is given by number: a tab is "code 9".
std::string KeyName(unsigned char key) {
    if (key == 27) return "Escape";
    if (std::isgraph(key)) return std::string(1, static_cast<char>(key));
    return "code " + std::to_string(key);
}

// The keys named "NAME (what it does)" after "the keys" in the comment
// that opens a program's source file.
std::vector<ListedKey> ProgramComment(const std::string& text, const std::string&) {
    std::string comment;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("//", 0) != 0) break;
        // The added blank keeps words apart where the comment breaks a line, and lets "the keys "
        // be found at a line's end too.
        comment += line.substr(2) + " ";
    }
    const auto start = comment.find("the keys ");
    if (start == std::string::npos) Unreadable("no \"the keys\" in its opening comment");
    // 9 is the length of "the keys ". From "r (turns it) and Escape (ends it)" the pattern takes r
    // and Escape: "and" is passed over because no parenthesis follows it.
    const std::string keys = OneLine(comment.substr(start + 9));
    static const std::regex kKey(R"((\S+) \(([^)]*)\))");
    std::vector<ListedKey> listed;
    for (std::sregex_iterator it(keys.begin(), keys.end(), kKey), end; it != end; ++it)
        listed.push_back({(*it)[1], (*it)[2]});
    return listed;
}

// The column headed by the program's name in backticks of the table under
// "## Keys"; a cell that starts with "nothing" lists no key.
std::vector<ListedKey> ReadmeTable(const std::string& text, const std::string& program) {
    const std::vector<std::string> lines = Lines(text);
    auto line = std::find(lines.begin(), lines.end(), "## Keys");
    // If the heading is missing, this search starts at the end and stays there, so the one check
    // below covers both cases.
    line = std::find_if(line, lines.end(), [](const std::string& l) { return l.rfind("| Key ", 0) == 0; });
    if (line == lines.end()) Unreadable("no table headed \"| Key\" under \"## Keys\"");
    const auto cells = [](const std::string& row) {
        std::vector<std::string> found;
        // The first bar is dropped, or each row would begin with an empty cell. "| r | turns it |
        // nothing |" gives the three cells "r", "turns it" and "nothing".
        std::istringstream in(row.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) found.push_back(Trim(cell));
        return found;
    };
    const std::vector<std::string> header = cells(*line);
    const auto column = std::find(header.begin(), header.end(), "`" + program + "`");
    if (column == header.end()) Unreadable("no column headed `" + program + "`");
    const auto index = static_cast<std::size_t>(column - header.begin());
    if (++line == lines.end() || line->rfind("|--", 0) != 0) Unreadable("no |--- line under the table's header");
    std::vector<ListedKey> listed;
    for (++line; line != lines.end() && line->rfind("|", 0) == 0; ++line) {
        const std::vector<std::string> row = cells(*line);
        // Checked before row[index] is read, so a short row cannot be indexed past its end.
        if (row.size() != header.size()) Unreadable("a row of " + std::to_string(row.size()) + " cells: " + *line);
        // The key's name is in the first cell, which the search for a header starting "| Key " has
        // made sure of.
        if (row[index].rfind("nothing", 0) != 0) listed.push_back({row[0], row[index]});
    }
    return listed;
}

// The keys of the KEYS section, each a ".TP" followed by ".B NAME" and the
// lines that say what it does.
std::vector<ListedKey> ManPage(const std::string& text, const std::string&) {
    const std::vector<std::string> lines = Lines(text);
    auto line = std::find(lines.begin(), lines.end(), ".SH KEYS");
    if (line == lines.end()) Unreadable("no .SH KEYS section");
    std::vector<ListedKey> listed;
    const auto ends = [](const std::string& l) { return l.rfind(".SH", 0) == 0; };
    for (++line; line != lines.end() && !ends(*line); ++line) {
        // Text before the first .TP, and other macros between the entries, are passed over.
        if (*line != ".TP") continue;
        if (++line == lines.end() || line->rfind(".B ", 0) != 0) Unreadable("a .TP not followed by .B NAME");
        // The description runs up to the next line that starts with a dot. The loop below looks
        // one line ahead and stops on the last line of text, so that the outer loop's step lands
        // on the dot line, which may be the next .TP or the .SH that ends the section.
        ListedKey key{line->substr(3), ""};
        while (line + 1 != lines.end() && (line + 1)->rfind('.', 0) != 0) key.description += *++line + " ";
        if (key.description.empty()) Unreadable("nothing said of key " + key.name);
        listed.push_back(key);
    }
    return listed;
}

// The indented table after "Keys (": columns where the header's words
// start; "-" lists no key.
std::vector<ListedKey> WindowsReadme(const std::string& text, const std::string& program) {
    const std::vector<std::string> lines = Lines(text);
    auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Keys (", 0) == 0; });
    // Steps from the "Keys (" line over the empty line to the header. Each step is checked against
    // the end before the line is looked at, so the order of the conditions matters.
    if (line == lines.end() || ++line == lines.end() || !line->empty() || ++line == lines.end())
        Unreadable("no table after a line \"Keys (...\" and an empty line");
    const std::string& header = *line;
    std::vector<std::size_t> starts;
    // A column starts at a character that follows a blank or opens the line, so a column's heading
    // must be one word. "    Key     quorvel.exe" gives the starts 4 and 12.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] != ' ' && (i == 0 || header[i - 1] == ' ')) starts.push_back(i);
    const auto cell = [&starts](const std::string& row, std::size_t i) {
        // substr would throw for a start beyond the row's end; such a cell is taken as empty.
        if (starts[i] >= row.size()) return std::string();
        return Trim(i + 1 < starts.size() ? row.substr(starts[i], starts[i + 1] - starts[i]) : row.substr(starts[i]));
    };
    if (starts.empty() || cell(header, 0) != "Key") Unreadable("no header \"Key\" over the table");
    // Column 0 holds the key names and the search starts at 1, so 0 can stand for "not found".
    std::size_t column = 0;
    for (std::size_t i = 1; i < starts.size(); ++i)
        if (cell(header, i) == program + ".exe") column = i;
    if (column == 0) Unreadable("no column headed " + program + ".exe");
    std::vector<ListedKey> listed;
    for (++line; line != lines.end() && !line->empty(); ++line) {
        // A row must be indented by four blanks and have text at or beyond the last column's
        // start. A shorter one would give an empty cell, which would pass for a key with no
        // description.
        if (line->rfind("    ", 0) != 0 || line->size() <= starts.back())
            Unreadable("a row that does not reach the last column: " + *line);
        if (cell(*line, column) != "-") listed.push_back({cell(*line, 0), cell(*line, column)});
    }
    return listed;
}

// The sentence "The key NAME does this, NAME that, and NAME this." of the
// description.
std::vector<ListedKey> Metainfo(const std::string& text, const std::string&) {
    const std::string all = OneLine(text);
    const auto start = all.find("The key ");
    // The first full stop after "The key " ends the sentence, so no description in it may contain
    // one. The same goes for commas, which part the keys below.
    const auto stop = all.find('.', start);
    if (start == std::string::npos || stop == std::string::npos) Unreadable("no sentence \"The key ...\"");
    // 8 is the length of "The key ". Without the replacement the last part would begin with "and",
    // which would be read as its key. "The key r turns it, and Escape ends it." becomes "r turns
    // it, Escape ends it".
    const std::string sentence = std::regex_replace(all.substr(start + 8, stop - start - 8), std::regex(", and "), ", ");
    std::vector<ListedKey> listed;
    std::istringstream in(sentence);
    for (std::string part; std::getline(in, part, ',');) {
        part = Trim(part);
        const auto blank = part.find(' ');
        if (blank == std::string::npos) Unreadable("a key with nothing said of it: " + part);
        listed.push_back({part.substr(0, blank), part.substr(blank + 1)});
    }
    return listed;
}

// The entries "{ name: 'NAME', code: CODE, label: 'LABEL' }" of the list the
// script hands the page; each code must be its name's key byte.
std::vector<ListedKey> WebKeys(const std::string& text, const std::string&) {
    if (text.find("Module['offerKeys']([") == std::string::npos) Unreadable("no Module['offerKeys']([ ... ])");
    // The label may hold escaped characters such as \', which stay in the description with their
    // backslash. The comma after the closing brace is required of the last entry as well.
    static const std::regex kEntry(R"(\{ name: '([^']*)', code: (\d+), label: '((?:[^'\\]|\\.)*)' \},)");
    std::vector<ListedKey> listed;
    std::size_t entries = 0;
    for (const std::string& line : Lines(text)) {
        // The list is read line by line and one match is taken from each, so every entry needs a
        // line of its own.
        if (line.find("{ name:") == std::string::npos) continue;
        ++entries;
        std::smatch entry;
        if (!std::regex_search(line, entry, kEntry)) Unreadable("an entry not of the form { name, code, label }: " + line);
        const std::optional<unsigned char> byte = KeyByte(entry[1]);
        // The code is compared as decimal text: r must have 114 and Escape 27, without leading
        // zeros.
        if (!byte || std::to_string(*byte) != entry[2].str())
            Unreadable("key " + entry[1].str() + " has code " + entry[2].str());
        listed.push_back({entry[1], entry[3]});
    }
    if (entries == 0) Unreadable("no keys");
    return listed;
}

// The keysyms of kPrograms' picture keys, for the record named after the
// program (Viewer, Trace).
std::vector<ListedKey> E2ePictureKeys(const std::string& text, const std::string& program) {
    // Any program name other than "quorvel" selects the Trace record.
    const std::string record = program == "quorvel" ? "Viewer" : "Trace";
    // Matches a name, one word and two braced lists, and captures the inside of the second list.
    // Neither list may hold a closing brace of its own.
    const std::regex kRecord("\\{\"" + record + "\", \\w+, \\{[^}]*\\}, \\{([^}]*)\\}\\}");
    std::smatch found;
    if (!std::regex_search(text, found, kRecord)) Unreadable("no record {\"" + record + "\", ...} in kPrograms");
    std::vector<ListedKey> listed;
    const std::string keys = found[1];
    static const std::regex kKeysym(R"(XK_(\w+))");
    for (std::sregex_iterator it(keys.begin(), keys.end(), kKeysym), end; it != end; ++it)
        listed.push_back({(*it)[1], ""});
    return listed;
}

std::string Effect(const std::string& program, const std::string& effect) {
    return effect == kEnds ? "it ends " + program : "it turns " + program + "'s " + effect + " switch";
}

}  // namespace

// Presses all 256 codes and notes what each one changes. A key that neither ends the program nor
// turns a switch gets no entry, which is how CheckKeys knows that it does nothing.
KeyEffects ObserveKeys(void (*keyboard)(unsigned char, int, int), const std::vector<Switch>& switches) {
    KeyEffects effects;
    for (int code = 0; code < 256; ++code) {
        const auto key = static_cast<unsigned char>(code);
        // This must come before the press below: a key that ends the program would otherwise end
        // the test process.
        if (EndsTheProgram(keyboard, key)) {
            effects[key] = kEnds;
            continue;
        }
        std::vector<bool> before;
        before.reserve(switches.size());
        for (const Switch& s : switches) before.push_back(*s.on);
        keyboard(key, 0, 0);
        for (std::size_t i = 0; i < switches.size(); ++i) {
            // Compared with the value before the press, so it makes no difference whether a switch
            // starts on or off. A switch that changed is put back at the end of this loop, so that
            // each key meets the same state.
            if (*switches[i].on == before[i]) continue;
            EXPECT_EQ(effects.count(key), 0u) << "key " << code << " turns more than one switch";
            // If a key turns several switches, the test has failed above and the last one's word
            // is kept.
            effects[key] = switches[i].word;
            *switches[i].on = before[i];
        }
    }
    return effects;
}

// Gives the lists that name the program exactly; a name in none of them gives an empty vector. The
// last value of each entry is everyKey: where it is false, the file may leave keys out but must
// not list one that ends the program.
std::vector<KeyList> KeyListsOf(const std::string& program) {
    static const std::vector<KeyList> kLists = {
        {"viewer/program.cpp", {"quorvel"}, ProgramComment, true},
        {"trace/program.cpp", {"quorvel-trace"}, ProgramComment, true},
        {"README.md", {"quorvel", "quorvel-trace"}, ReadmeTable, true},
        {"man/quorvel.6", {"quorvel"}, ManPage, true},
        {"man/quorvel-trace.6", {"quorvel-trace"}, ManPage, true},
        {"platform/windows/README.txt", {"quorvel", "quorvel-trace"}, WindowsReadme, true},
        {"packaging/quorvel.metainfo.xml.in", {"quorvel"}, Metainfo, true},
        // The page makes a button of each (page.html's OfferKeys).
        {"platform/web/keys/quorvel.js", {"quorvel"}, WebKeys, true},
        {"platform/web/keys/quorvel-trace.js", {"quorvel-trace"}, WebKeys, true},
        {"tests/e2e/e2e_support.h", {"quorvel", "quorvel-trace"}, E2ePictureKeys, false},
    };
    std::vector<KeyList> lists;
    for (const KeyList& list : kLists)
        if (std::count(list.programs.begin(), list.programs.end(), program) != 0) lists.push_back(list);
    return lists;
}

// A fault's text from its parts, written into one string.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text.append(part);
    return text;
}

// Compares list and observation both ways: each listed key must do what is said of it, and with
// everyKey each key that does something must be listed. Faults are returned rather than reported,
// and an empty result means that the two agree.
std::vector<std::string> CheckKeys(const KeyList& list, const std::string& text, const std::string& program,
                                   const KeyEffects& effects) {
    const std::string file = list.path;
    std::vector<ListedKey> listed;
    try {
        listed = list.parse(text, program);
    } catch (const std::runtime_error& error) {
        // With no readable list there is nothing to compare, so this is the only fault returned.
        return {Joined({file, ": cannot read its keys of ", program, ": ", error.what()})};
    }
    std::vector<std::string> faults;
    std::set<unsigned char> seen;
    for (const ListedKey& key : listed) {
        const std::string named = Joined({file, ": key ", key.name, " of ", program});
        const std::optional<unsigned char> byte = KeyByte(key.name);
        if (!byte) {
            faults.push_back(Joined({named, ": not a key name (a character, or Escape)"}));
            continue;
        }
        // A key listed twice is still checked below, so a wrong description in its second entry is
        // found as well.
        if (!seen.insert(*byte).second) faults.push_back(Joined({named, ": listed twice"}));
        const auto effect = effects.find(*byte);
        if (effect == effects.end()) {
            faults.push_back(Joined({named, ": listed, but ", program, " does nothing with it"}));
        } else if (!list.everyKey && effect->second == kEnds) {
            faults.push_back(Joined({named, ": listed among keys that turn a switch, but ", Effect(program, kEnds)}));
        } else if (!key.description.empty() && Lower(key.description).find(effect->second) == std::string::npos) {
            // Only the description is put in lower case, so a switch's word must be in lower case
            // itself to be found. It may stand anywhere: the word "colour" would be found in
            // "Turns the Colours on".
            faults.push_back(Joined({named, ": said to do \"", OneLine(key.description), "\", but ",
                                     Effect(program, effect->second), " (no \"", effect->second, "\" in what is said)"}));
        }
    }
    // The other direction. A name that KeyByte could not read never reached `seen`, so its key is
    // reported here as missing too.
    if (list.everyKey)
        for (const auto& [byte, effect] : effects)
            if (seen.count(byte) == 0)
                faults.push_back(Joined({file, ": key ", KeyName(byte), " of ", program, " missing: ", Effect(program, effect)}));
    return faults;
}

std::string ReadSourceFile(const std::string& path) {
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/" + path, std::ios::binary);
    if (!in) {
        // The empty text returned then makes each of the parsers throw, so ExpectListAgrees
        // reports an unreadable list after this failure.
        ADD_FAILURE() << path << ": cannot be read";
        return "";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ExpectListAgrees(const KeyList& list, const std::string& program, const KeyEffects& effects) {
    for (const std::string& fault : CheckKeys(list, ReadSourceFile(list.path), program, effects)) ADD_FAILURE() << fault;
}

std::string ListTestName(const ::testing::TestParamInfo<KeyList>& info) {
    std::string name = info.param.path;
    // GoogleTest takes only letters, digits and underscores in a parameter's name: "man/quorvel.6"
    // becomes "man_quorvel_6".
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

// The lists of a program's keys in the docs, the page's key scripts and the
// tests' support, checked against what the program's Keyboard does with
// each of the 256 key bytes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// What the keys that do something do: kEnds (the program exits with status
// 0) or the word by which the lists name the switch the key turns.
using KeyEffects = std::map<unsigned char, std::string>;
inline const std::string kEnds = "end";

// One of a program's switches, under the word the lists name it by.
struct Switch {
    const char* word;
    bool* on;
};

// Presses each of the 256 key bytes once, first in a child process, where a
// key that ends the program ends only the child, then here, and notes which
// switch it turned. A key that turns more than one switch fails the test.
KeyEffects ObserveKeys(void (*keyboard)(unsigned char key, int x, int y), const std::vector<Switch>& switches);

// A key as a list gives it: its name (a character, or Escape) and what the
// list says it does (empty where the list only names it).
struct ListedKey {
    std::string name;
    std::string description;
};
using KeyParser = std::vector<ListedKey> (*)(const std::string& text, const std::string& program);

struct KeyList {
    const char* path;  // in the source tree
    std::vector<std::string> programs;
    KeyParser parse;
    bool everyKey;  // false: only some keys that turn a switch
};

// The list's file, in a test's name and messages.
inline void PrintTo(const KeyList& list, std::ostream* out) { *out << list.path; }

// The lists that name the program's keys.
std::vector<KeyList> KeyListsOf(const std::string& program);

// How the list disagrees with the program, one line per fault, each naming
// the list's file and the key; empty when it agrees.
std::vector<std::string> CheckKeys(const KeyList& list, const std::string& text, const std::string& program,
                                   const KeyEffects& effects);

// The file's text from the source tree (QUORVEL_SOURCE_DIR).
std::string ReadSourceFile(const std::string& path);

// Fails the test with each fault of the list.
void ExpectListAgrees(const KeyList& list, const std::string& program, const KeyEffects& effects);

// The list's file as the name of its test.
std::string ListTestName(const ::testing::TestParamInfo<KeyList>& info);

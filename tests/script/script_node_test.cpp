/*
 * Tests ScriptNode and ScriptList: typed values read by tag, lookup by name that returns the
 * earliest node, PopTo and UnlinkNode, freeing of nested child lists, an indexed list agreeing
 * with a plain scan, and FindWord over a string table. Names collects node names from head to
 * tail. ExpectLinked checks that the prev links, tail and count all match a forward walk, and it
 * runs after the changes.
 */
#include "script/script_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace shiori::script::script_node_test {
namespace {

std::vector<std::string> Names(const ScriptList& list) {
  std::vector<std::string> names;
  for (ScriptNode* n = list.head; n != nullptr; n = n->next) names.emplace_back(n->Name());
  return names;
}

// The chain is consistent both ways and its count is right.
void ExpectLinked(const ScriptList& list) {
  size_t count = 0;
  ScriptNode* prev = nullptr;
  for (ScriptNode* n = list.head; n != nullptr; n = n->next) {
    EXPECT_EQ(n->prev, prev);
    prev = n;
    ++count;
  }
  // For an empty list this needs a null tail, and count must be 0.
  EXPECT_EQ(list.tail, prev);
  EXPECT_EQ(list.count, count);
}

// One node of each tag in a plain list. The block header is filled with 0, 1, 2, ... so memcmp
// catches any shift or truncation.
TEST(ScriptNode, ValuesOfEveryTag) {
  ScriptList list;
  AppendInt(list, "i", -7);
  AppendFloat(list, "f", 2.5f);
  AppendString(list, "s", "abc");
  AppendString(list, "e", "");
  ScriptNode* child = AppendChildList(list, "c");
  char header[kBlockHeaderBytes];
  for (size_t i = 0; i < sizeof header; ++i) header[i] = static_cast<char>(i);
  ScriptNode* block = AppendNode(list, "b", kTagBlock, "text", header);

  EXPECT_EQ(NodeInt(*FindNode(list, "i")), -7);
  EXPECT_EQ(NodeFloat(*FindNode(list, "f")), 2.5f);
  EXPECT_EQ(NodeString(*FindNode(list, "s")), "abc");
  // A string read as an integer gives its first four bytes, even when empty.
  EXPECT_EQ(NodeInt(*FindNode(list, "s")), 'a' | 'b' << 8 | 'c' << 16);
  // An empty string reads as integer 0.
  EXPECT_EQ(NodeInt(*FindNode(list, "e")), 0);
  ASSERT_NE(NodeChildren(*child), nullptr);
  EXPECT_TRUE(NodeChildren(*child)->empty());
  // A child-list node is created empty and reads as integer 0.
  EXPECT_EQ(NodeInt(*child), 0);
  EXPECT_EQ(NodeString(*block), "text");
  EXPECT_EQ(std::memcmp(block->value, header, sizeof header), 0);
  // Names are cut to 242 bytes.
  ScriptNode* longName = AppendInt(list, std::string(300, 'n'), 1);
  EXPECT_EQ(longName->Name().size(), kNodeNameBytes - 1);
}

TEST(ScriptNode, CreationOrderEarliestWinsPopToAndUnlink) {
  // Both kinds, without and with the name index, must give the same results.
  for (bool indexed : {false, true}) {
    ScriptList list(indexed);
    AppendInt(list, "top", 0);
    ScriptNode* firstA = AppendInt(list, "a", 1);
    AppendInt(list, "b", 2);
    ScriptNode* secondA = AppendInt(list, "a", 3);
    AppendInt(list, "c", 4);
    EXPECT_EQ(FindNode(list, "a"), firstA);
    EXPECT_EQ(FindNode(list, "A"), nullptr) << "names are case-sensitive";

    // PopTo keeps the node it stops at.
    EXPECT_EQ(PopTo(list, "a"), secondA);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"top", "a", "b", "a"}));
    // Unlinking the earliest makes the later one found.
    UnlinkNode(list, firstA);
    EXPECT_EQ(FindNode(list, "a"), secondA);
    UnlinkNode(list, list.head);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "a"}));
    ExpectLinked(list);
    // No such name: everything goes.
    EXPECT_EQ(PopTo(list, "zzz"), nullptr);
    EXPECT_TRUE(list.empty());
    ExpectLinked(list);
    // Lookups on the emptied list find nothing, the index included.
    EXPECT_EQ(FindNode(list, "b"), nullptr);
  }
}

TEST(ScriptNode, ChildListsAreFreedWithTheirNode) {
  ScriptList list;
  ScriptNode* outer = AppendChildList(list, "q");
  ScriptNode* inner = AppendChildList(*NodeChildren(*outer), "q2");
  AppendString(*NodeChildren(*inner), "que", "deep");
  AppendInt(*NodeChildren(*outer), "que", 1);
  UnlinkNode(list, outer);  // the sanitizer build catches a leak or double free here
  EXPECT_TRUE(list.empty());
}

// The name index answers exactly what a scan from the head answers, through
// any mix of appends, pops and unlinks.
TEST(ScriptNode, IndexedListsAgreeWithAScan) {
  // A fixed seed, so a failing step number is the same on every run.
  std::mt19937 random(11);
  ScriptList plain;
  ScriptList indexed(true);
  const char* names[] = {"a", "b", "c", "d"};
  for (int step = 0; step < 4000; ++step) {
    // Actions 0 to 5 append, 6 and 7 unlink a random position, 8 pops to a name, and 9 does
    // nothing. Each step is applied to both lists.
    int action = static_cast<int>(random() % 10);
    const char* name = names[random() % 4];
    if (action < 6) {
      AppendInt(plain, name, step);
      AppendInt(indexed, name, step);
    } else if (action < 8 && !plain.empty()) {
      size_t at = random() % plain.count;
      ScriptNode* p = plain.head;
      ScriptNode* q = indexed.head;
      // Walks both lists in step; they hold the same sequence, so position `at` picks the matching
      // node in each.
      for (size_t i = 0; i < at; ++i) p = p->next, q = q->next;
      UnlinkNode(plain, p);
      UnlinkNode(indexed, q);
    } else if (action == 8) {
      PopTo(plain, name);
      PopTo(indexed, name);
    }
    for (const char* n : names) {
      ScriptNode* p = FindNode(plain, n);
      ScriptNode* q = FindNode(indexed, n);
      ASSERT_EQ(p == nullptr, q == nullptr) << step;
      if (p != nullptr) {
        // Each node's value is its step number, so equal values show the same node was found.
        ASSERT_EQ(NodeInt(*p), NodeInt(*q)) << step;
      }
    }
  }
  ExpectLinked(indexed);
}

// The scan stops at the empty entry. The repeated jp gives its first index, "after" is never
// reached, "" does not match the terminator, and a prefix like "j" does not match.
TEST(ScriptNode, FindWordStopsAtTheEmptyEntry) {
  const char* table[] = {"jp", "go", "jp", "", "after", nullptr};
  EXPECT_EQ(FindWord(table, "jp"), 0);
  EXPECT_EQ(FindWord(table, "go"), 1);
  EXPECT_EQ(FindWord(table, "after"), -1);
  EXPECT_EQ(FindWord(table, ""), -1);
  EXPECT_EQ(FindWord(table, "j"), -1);
}

}  // namespace
}  // namespace shiori::script::script_node_test

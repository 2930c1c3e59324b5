// ScriptNode: the named, typed record of every list of the script engine
// (lines, labels, macros, variables, the control stack, constants, the
// backlog), and the list operations they share.
//
// Lists are doubly linked chains in creation order; new nodes always go to
// the tail and a name lookup returns the earliest node of that name. A list
// keeps its tail so that appending is one step, and a list that is searched
// by name a lot (lines, labels, macros, constants) may keep a name index
// beside the chain; the index always answers exactly what a scan from the
// head would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace shiori::script {

// Value tags.
inline constexpr char kTagFloat = '!';
inline constexpr char kTagString = '$';
inline constexpr char kTagInt = '%';
inline constexpr char kTagList = '*';
inline constexpr char kTagBlock = '@';

// The name field holds 242 bytes and the NUL; longer names are cut.
inline constexpr size_t kNodeNameBytes = 243;
// The header in front of the text of a block (`@`) value.
inline constexpr size_t kBlockHeaderBytes = 52;

struct ScriptList;

struct ScriptNode {
  char name[kNodeNameBytes];
  char tag;
  // Owned value: 4 bytes for `!` and `%`; a NUL-terminated string for `$`
  // (its block always has room for a 4-byte read, so reading a string as a
  // number never leaves it); a ScriptList for `*`; the header and a
  // NUL-terminated string for `@`.
  void* value;
  ScriptNode* prev;
  ScriptNode* next;

  std::string_view Name() const { return name; }
};

struct ScriptList {
  ScriptList() = default;
  // `indexed`: keep a name index beside the chain (see the top of this file).
  explicit ScriptList(bool indexed);
  ~ScriptList();
  ScriptList(const ScriptList&) = delete;
  ScriptList& operator=(const ScriptList&) = delete;

  bool empty() const { return head == nullptr; }

  ScriptNode* head = nullptr;
  ScriptNode* tail = nullptr;
  size_t count = 0;
  // Name -> earliest node of that name; the keys view the nodes' own names.
  std::unique_ptr<std::unordered_map<std::string_view, ScriptNode*>> index;
};

// Creates a node at the tail of `list`, with `name` (cut to 242 bytes) and
// `tag`, and builds its value from `value`: 4 bytes for `!` and `%`, the
// NUL-terminated string for `$`, an empty child list for `*` (`value`
// unused), and for `@` the 52-byte `header` followed by the string. A null
// `value` stands for zero or the empty string. Returns the node.
ScriptNode* AppendNode(ScriptList& list, std::string_view name, char tag, const void* value,
                       const void* header = nullptr);
// Typed forms of AppendNode.
ScriptNode* AppendInt(ScriptList& list, std::string_view name, int32_t value);
ScriptNode* AppendFloat(ScriptList& list, std::string_view name, float value);
ScriptNode* AppendString(ScriptList& list, std::string_view name, std::string_view value);
ScriptNode* AppendChildList(ScriptList& list, std::string_view name);

// The first node whose name equals `name` byte for byte, or null.
ScriptNode* FindNode(const ScriptList& list, std::string_view name);
// Deletes nodes from the tail until the tail is named `name`, and returns
// that node (kept). Without such a node the list ends up empty and the
// result is null.
ScriptNode* PopTo(ScriptList& list, std::string_view name);
// Removes `node` from `list` and frees it with its value (a child list too).
void UnlinkNode(ScriptList& list, ScriptNode* node);
// Frees every node and its value, leaving the list empty.
void FreeList(ScriptList& list);

// Index of the first entry of `table` equal to `word`, scanning until the
// empty entry that ends the table; -1 when absent.
int FindWord(const char* const* table, std::string_view word);

// Values, read as the sign a script writes asks (the node's own tag is not
// looked at, as the engine reads them): the first four bytes of the value
// as an integer or a float. A `*` node has no bytes to read and gives 0.
int32_t NodeInt(const ScriptNode& node);
float NodeFloat(const ScriptNode& node);
// The string of a `$` node (and the text of a `@` node); "" for other tags.
std::string_view NodeString(const ScriptNode& node);
// The child list of a `*` node, else null.
ScriptList* NodeChildren(const ScriptNode& node);
// Replaces the value of a `$` node (any other node becomes a `$` node).
void SetNodeString(ScriptNode& node, std::string_view value);
// Makes `node` a `%` node holding `value` (a number node keeps its block).
void SetNodeInt(ScriptNode& node, int32_t value);

}  // namespace shiori::script

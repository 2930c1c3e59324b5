/*
 * Builds, searches and frees the node chains declared in the header. Each node and each non-list
 * value is its own calloc'd block, owned by the list that holds the node. A `*` value is a heap
 * ScriptList released with delete, so freeing a node frees its whole subtree. The optional name
 * index is kept in step by AppendNode, which only ever adds a name's first node, and by
 * UnlinkNode, which passes the entry to the next node of that name before the node's memory goes.
 */
#include "script/script_node.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace shiori::script {
namespace {

// The memory is zeroed, so a fresh node starts with null links and an all-NUL name, and a number
// value without input reads as 0. On failure this throws rather than returning null.
void* ZeroedBlock(size_t bytes) {
  void* block = std::calloc(1, bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

// A string block has room for the NUL and three more zero bytes, so that a
// four-byte read of even the empty string stays inside it.
void* StringBlock(std::string_view text) {
  char* block = static_cast<char*>(ZeroedBlock(text.size() + 4));
  std::memcpy(block, text.data(), text.size());
  return block;
}

// A `*` value is a ScriptList object, so delete runs its destructor, which frees the child chain
// through FreeList; every other value came from calloc. Nulling the pointer lets SetNodeString put
// a new block in place.
void FreeValue(ScriptNode& node) {
  if (node.tag == kTagList) {
    delete static_cast<ScriptList*>(node.value);
  } else {
    std::free(node.value);
  }
  node.value = nullptr;
}

// This must run while the node is still allocated, because the index key views the node's own name
// bytes. Example: the chain is a1, b, a2, with a1 and a2 both named "a". Removing a1 rekeys "a" to
// a2. Removing a2 leaves the index alone, since its entry is a1.
void ForgetInIndex(ScriptList& list, ScriptNode* node) {
  if (!list.index) return;
  auto it = list.index->find(node->Name());
  if (it == list.index->end() || it->second != node) return;
  // The next node of the same name (later in the chain) becomes the earliest.
  for (ScriptNode* later = node->next; later != nullptr; later = later->next) {
    if (later->Name() == node->Name()) {
      // The entry is erased first because emplace would keep an existing key. The new key views
      // the later node's name, not the name of the node about to be freed.
      list.index->erase(it);
      list.index->emplace(later->Name(), later);
      return;
    }
  }
  list.index->erase(it);
}

}  // namespace

ScriptList::ScriptList(bool indexed) {
  if (indexed) index = std::make_unique<std::unordered_map<std::string_view, ScriptNode*>>();
}

ScriptList::~ScriptList() {
  FreeList(*this);
}

ScriptNode* AppendNode(ScriptList& list, std::string_view name, char tag, const void* value,
                       const void* header) {
  auto* node = static_cast<ScriptNode*>(ZeroedBlock(sizeof(ScriptNode)));
  // The name field is already all zero, so the cut copy always ends in a NUL.
  size_t nameBytes = std::min(name.size(), kNodeNameBytes - 1);
  std::memcpy(node->name, name.data(), nameBytes);
  // A name with a NUL inside is that much shorter, as a C string would be.
  node->tag = tag;
  switch (tag) {
    case kTagInt:
    case kTagFloat:
      node->value = ZeroedBlock(4);
      if (value != nullptr) std::memcpy(node->value, value, 4);
      break;
    case kTagList:
      node->value = new ScriptList();
      break;
    case kTagBlock: {
      // A non-null `value` is read as a NUL-terminated C string and copied only up to its first
      // NUL.
      std::string_view text = value != nullptr ? static_cast<const char*>(value) : "";
      // The four spare bytes match StringBlock. The header part stays zero when no header is
      // given.
      char* block = static_cast<char*>(ZeroedBlock(kBlockHeaderBytes + text.size() + 4));
      if (header != nullptr) std::memcpy(block, header, kBlockHeaderBytes);
      std::memcpy(block + kBlockHeaderBytes, text.data(), text.size());
      node->value = block;
      break;
    }
    default:  // `$` and anything unknown keep a string
      node->value = StringBlock(value != nullptr ? static_cast<const char*>(value) : "");
      break;
  }
  // Keeping the tail makes appending constant time; an empty list gets the node as both head and
  // tail.
  node->prev = list.tail;
  if (list.tail != nullptr) {
    list.tail->next = node;
  } else {
    list.head = node;
  }
  list.tail = node;
  ++list.count;
  // emplace never replaces an entry, so an index lookup returns the earliest node of a name, as a
  // scan from the head would.
  if (list.index) list.index->emplace(node->Name(), node);  // keeps an earlier node
  return node;
}

ScriptNode* AppendInt(ScriptList& list, std::string_view name, int32_t value) {
  return AppendNode(list, name, kTagInt, &value);
}

ScriptNode* AppendFloat(ScriptList& list, std::string_view name, float value) {
  return AppendNode(list, name, kTagFloat, &value);
}

ScriptNode* AppendString(ScriptList& list, std::string_view name, std::string_view value) {
  // The string is set afterwards so that `value` is copied by its length rather than read as a C
  // string.
  ScriptNode* node = AppendNode(list, name, kTagString, nullptr);
  SetNodeString(*node, value);
  return node;
}

ScriptNode* AppendChildList(ScriptList& list, std::string_view name) {
  return AppendNode(list, name, kTagList, nullptr);
}

// Both paths give the earliest match: the index holds only first nodes, and the scan stops at the
// first hit.
ScriptNode* FindNode(const ScriptList& list, std::string_view name) {
  if (list.index) {
    auto it = list.index->find(name);
    return it == list.index->end() ? nullptr : it->second;
  }
  for (ScriptNode* node = list.head; node != nullptr; node = node->next) {
    if (node->Name() == name) return node;
  }
  return nullptr;
}

ScriptNode* PopTo(ScriptList& list, std::string_view name) {
  while (list.tail != nullptr && list.tail->Name() != name) UnlinkNode(list, list.tail);
  return list.tail;
}

void UnlinkNode(ScriptList& list, ScriptNode* node) {
  if (node == nullptr) return;
  ForgetInIndex(list, node);
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    list.head = node->next;
  }
  if (node->next != nullptr) {
    node->next->prev = node->prev;
  } else {
    list.tail = node->prev;
  }
  --list.count;
  FreeValue(*node);
  std::free(node);
}

// Nodes are freed directly, without relinking the chain one node at a time. The index is cleared
// at the end because its keys view names that are now freed.
void FreeList(ScriptList& list) {
  ScriptNode* node = list.head;
  while (node != nullptr) {
    ScriptNode* next = node->next;
    FreeValue(*node);
    std::free(node);
    node = next;
  }
  list.head = list.tail = nullptr;
  list.count = 0;
  if (list.index) list.index->clear();
}

int FindWord(const char* const* table, std::string_view word) {
  // The table ends at either a null pointer or an empty string, whichever comes first.
  for (int i = 0; table[i] != nullptr && table[i][0] != '\0'; ++i) {
    if (word == table[i]) return i;
  }
  return -1;
}

int32_t NodeInt(const ScriptNode& node) {
  // Reading four bytes also works for `$`, whose block is padded by StringBlock, and for `@`,
  // where the bytes come from the header.
  if (node.tag == kTagList || node.value == nullptr) return 0;
  int32_t v;
  std::memcpy(&v, node.value, 4);
  return v;
}

float NodeFloat(const ScriptNode& node) {
  if (node.tag == kTagList || node.value == nullptr) return 0.0f;
  float v;
  std::memcpy(&v, node.value, 4);
  return v;
}

std::string_view NodeString(const ScriptNode& node) {
  if (node.value == nullptr) return {};
  // A `$` value is read as a C string, so it ends at its first NUL byte.
  if (node.tag == kTagString) return static_cast<const char*>(node.value);
  if (node.tag == kTagBlock) return static_cast<const char*>(node.value) + kBlockHeaderBytes;
  return {};
}

ScriptList* NodeChildren(const ScriptNode& node) {
  return node.tag == kTagList ? static_cast<ScriptList*>(node.value) : nullptr;
}

void SetNodeString(ScriptNode& node, std::string_view value) {
  // The new block is built before the old one is freed, so `value` may view the node's own current
  // string.
  void* block = StringBlock(value);
  FreeValue(node);
  node.tag = kTagString;
  node.value = block;
}

void SetNodeInt(ScriptNode& node, int32_t value) {
  // A string or list has no 4-byte block of its own to write into.
  if (node.tag != kTagInt && node.tag != kTagFloat) SetNodeString(node, "");
  node.tag = kTagInt;
  std::memcpy(node.value, &value, 4);
}

}  // namespace shiori::script

/*
 * Runs the huff subcommand: reads IN whole, packs it with HuffmanEncode or unpacks it with
 * HuffmanDecode, and writes the result to OUT with WriteFileAtomically. A failed unpack is
 * reported with the reason from Explain and how many of the declared bytes were recovered.
 */
#include "tools/huff_commands.h"

#include "res/huffman.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

const char* Explain(HuffmanStatus status) {
  switch (status) {
    case HuffmanStatus::kOk:
      return "ok";
    case HuffmanStatus::kNoLength:
      return "shorter than its 4-byte length";
    case HuffmanStatus::kTooLarge:
      return "states a length above the engine's limit";
    case HuffmanStatus::kBadTree:
      return "its code tree is cut short";
    case HuffmanStatus::kTruncated:
      return "its codes end early";
  }
  // Reached for a status value none of the cases names, so every value still yields a message.
  return "damaged";
}

}  // namespace

int RunHuffCommand(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 3 || (args[0] != "encode" && args[0] != "decode")) {
    return Fail(err, kExitUsage, "usage: shiori-tool huff encode|decode IN OUT");
  }
  std::optional<std::vector<uint8_t>> in = ReadFileBytes(args[1]);
  if (!in) return Fail(err, kExitBadData, "cannot read " + args[1]);
  std::vector<uint8_t> result;
  if (args[0] == "encode") {
    result = HuffmanEncode(*in);
  } else {
    HuffmanResult r = HuffmanDecode(*in, result);
    if (r.status != HuffmanStatus::kOk) {
      // r.decoded against r.declared shows how far decoding got, e.g. "120 of 4096 bytes decoded".
      return Fail(err, kExitBadData,
                  args[1] + ": not a valid packed file: " + Explain(r.status) + " (" +
                      std::to_string(r.decoded) + " of " + std::to_string(r.declared) +
                      " bytes decoded)");
    }
  }
  if (!WriteFileAtomically(args[2], result))
    return Fail(err, kExitBadData, "cannot write " + args[2]);
  return kExitOk;
}

}  // namespace shiori::tool

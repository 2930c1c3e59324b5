// Finding and loading the pictures that scripts name.
//
// A name with a dot is looked for as it is; a name without one as NAME.abm,
// NAME.bmp and NAME.cmp, in that order: first every candidate as a loose
// file under grp/, then every candidate as a GRP.AOS member. A .cmp is
// unpacked before decoding. The name the file was found under (with the
// extension that was supplied) is what the record keeps.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/decode_graphic.h"
#include "gfx/graphic_record.h"
#include "res/resource_lookup.h"

namespace shiori::platform {
class IMessageBox;
class IWindow;
}  // namespace shiori::platform

namespace shiori {

struct FoundGraphic {
  std::string name;            // the candidate found (Shift-JIS)
  std::vector<uint8_t> bytes;  // the whole file, unpacked when it was a .cmp
};

// Finds and decodes `name` into `record` (see DecodeGraphic). Returns 1 when
// loaded. On failure the record is unchanged, 0 is returned and a box has
// been shown: "不正なグラフィック指定：" + the name, caption
// "ファイルオープンエラー", when nothing was found or the file is no possible
// picture (a .cmp that does not unpack, an impossible header); the same text
// with the file's path, caption "ファイルリードエラー", when a loose file
// exists but cannot be read.
int LoadGraphic(GraphicRecord& record, std::string_view name, const GraphicLoadOptions& options,
                ResourceLookup& lookup, platform::IMessageBox& box, platform::IWindow* owner);

// The file names a picture name is looked for under, in order: a name with
// a dot as it is, else NAME.abm, NAME.bmp (and NAME.cmp). Each is looked for
// as a loose grp/ file, then as a GRP.AOS member.
std::vector<std::string> PictureFileNames(std::string_view name, bool withCmp = true);

// The picture file for the `bmp` command: the same search without .cmp, the
// file returned as it is stored. Nothing (after the same boxes) when it is
// missing or unreadable.
std::optional<FoundGraphic> LoadPlainImage(std::string_view name, ResourceLookup& lookup,
                                           platform::IMessageBox& box, platform::IWindow* owner);

// The loose grp/NAME.abm, else the GRP.AOS member NAME.abm; no .cmp and no
// message. Empty when missing or unreadable.
std::vector<uint8_t> ReadGrpAbm(std::string_view name, ResourceLookup& lookup);

// Copies `name` into a record's 32-byte name field: at most 31 bytes, never
// ending in the lead byte of a cut double-byte character.
void StoreRecordName(GraphicRecord& record, std::string_view name);

}  // namespace shiori

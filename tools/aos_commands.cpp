/*
 * Carries out the `aos` subcommands, which list, extract, print and pack AOS archives.
 * `RunAosCommand` chooses a subcommand from the first argument and the argument count. Member
 * names are stored in Shift-JIS and written on the command line in UTF-8, so each boundary
 * converts between the two. Extraction and packing both write to a ".tmp" file beside the target
 * and rename it only after the copy succeeds. A failed member or archive therefore leaves no
 * half-written file under the real name. Errors are reported through `Fail` with `kExitBadData`,
 * or with `kExitUsage` for a bad command line.
 */
#include "tools/aos_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/text_encoding.h"
#include "res/arc.h"
#include "res/arc_format.h"
#include "res/arc_writer.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCopyChunk = 1 << 20;

// Copies `size` bytes from the archive's current position to `out`.
bool CopyMember(CArc& arc, uint64_t size, std::ostream& out) {
  // The buffer is min(size, 1 MiB): a 300-byte member allocates 300 bytes, and a 5 MiB member
  // reuses one 1 MiB buffer five times. A size of 0 allocates nothing and copies nothing.
  std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(size, kCopyChunk)));
  while (size > 0) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(size, buffer.size()));
    // A short read means the member runs past the archive's data. Whatever was already written to
    // `out` stays there.
    if (arc.Read(buffer.data(), n) != static_cast<int64_t>(n)) return false;
    out.write(buffer.data(), static_cast<std::streamsize>(n));
    size -= n;
  }
  // The stream state is returned so that a failed write also counts as failure.
  return static_cast<bool>(out);
}

// A member name that is safe as a file name inside the output folder.
bool IsPlainFileName(const std::string& utf8) {
  // Names that would nest below or escape the output folder are refused: separators of either
  // kind, "." and "..". The empty name is refused too.
  return !utf8.empty() && utf8 != "." && utf8 != ".." && utf8.find('/') == std::string::npos &&
         utf8.find('\\') == std::string::npos;
}

int OpenArchive(CArc& arc, const std::string& path, std::ostream& err) {
  if (arc.Open(path) != 1) return Fail(err, kExitBadData, path + ": not a readable AOS archive");
  return kExitOk;
}

int List(const std::string& path, std::ostream& out, std::ostream& err) {
  CArc arc;
  // The if-with-initializer treats any nonzero code as failure, which relies on `kExitOk` being
  // zero.
  if (int code = OpenArchive(arc, path, err)) return code;
  for (int i = 0; i < arc.Count(); ++i) {
    ArcEntry e = arc.Entry(i);
    out << platform::SjisToUtf8(e.name) << '\t' << e.size << '\t' << e.offset << '\n';
  }
  return kExitOk;
}

int ExtractEntry(CArc& arc, int index, const fs::path& dir, std::ostream& err) {
  ArcEntry e = arc.Entry(index);
  std::string name = platform::SjisToUtf8(e.name);
  // A name that the archive left unterminated is refused as well as one that is not a plain file
  // name.
  if (!e.nameTerminated || !IsPlainFileName(name)) {
    return Fail(err, kExitBadData, "refused member name: " + name);
  }
  // The seek comes before any file is opened, so a member that lies out of range creates no
  // temporary file.
  if (!arc.SeekEntry(index)) return Fail(err, kExitBadData, name + ": lies outside the archive");
  std::string target = (dir / name).string();
  std::string temporary = target + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file || !CopyMember(arc, e.size, file)) {
      // The stream is closed before the partial temporary file is removed.
      file.close();
      fs::remove(temporary);
      return Fail(err, kExitBadData, name + ": cannot be copied out");
    }
  }
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) return Fail(err, kExitBadData, "cannot write " + target);
  return kExitOk;
}

int Extract(const std::vector<std::string>& args, std::ostream& err) {
  CArc arc;
  if (int code = OpenArchive(arc, args[1], err)) return code;
  fs::path dir = args[2];
  std::error_code ec;
  // The error is ignored on purpose: the `is_directory` check after it decides, so a folder that
  // already exists passes.
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir)) return Fail(err, kExitBadData, "cannot make folder " + args[2]);
  // Every member that can be extracted is, even when some cannot.
  int result = kExitOk;
  // With no member names given, every member is extracted; otherwise only the named ones are.
  if (args.size() == 3) {
    for (int i = 0; i < arc.Count(); ++i) {
      if (ExtractEntry(arc, i, dir, err) != kExitOk) result = kExitBadData;
    }
    return result;
  }
  for (size_t k = 3; k < args.size(); ++k) {
    int index = arc.Find(platform::Utf8ToSjis(args[k]));
    if (index < 0) {
      // A missing name sets the result but does not stop the names after it.
      result = Fail(err, kExitBadData, "no member " + args[k] + " in " + args[1]);
    } else if (ExtractEntry(arc, index, dir, err) != kExitOk) {
      result = kExitBadData;
    }
  }
  return result;
}

int Cat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CArc arc;
  if (int code = OpenArchive(arc, args[1], err)) return code;
  int index = arc.Find(platform::Utf8ToSjis(args[2]));
  if (index < 0) return Fail(err, kExitBadData, "no member " + args[2] + " in " + args[1]);
  // Bytes go straight to `out`, so a read that fails midway leaves a partial member on `out`.
  if (!arc.SeekEntry(index) || !CopyMember(arc, arc.Entry(index).size, out)) {
    return Fail(err, kExitBadData, args[2] + ": lies outside the archive or cannot be read");
  }
  return kExitOk;
}

struct PackInput {
  fs::path path;
  std::string sjisName;
  // The size is measured before packing. The archive layout is planned from it, and the packed
  // data must match it exactly.
  uint64_t size;
};

// Collects the files to pack: each file argument, and the regular files
// directly inside each folder argument in name order.
int CollectInputs(const std::vector<std::string>& args, std::vector<PackInput>& inputs,
                  std::ostream& err) {
  std::vector<fs::path> files;
  for (size_t k = 2; k < args.size(); ++k) {
    fs::path p = args[k];
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> inside;
      // Only regular files directly inside the folder are taken; subfolders are skipped. Sorting
      // fixes the order, which `directory_iterator` leaves unspecified.
      for (const fs::directory_entry& e : fs::directory_iterator(p, ec)) {
        if (e.is_regular_file()) inside.push_back(e.path());
      }
      std::sort(inside.begin(), inside.end());
      files.insert(files.end(), inside.begin(), inside.end());
    } else if (fs::is_regular_file(p, ec)) {
      files.push_back(p);
    } else {
      return Fail(err, kExitBadData, "no such file or folder: " + args[k]);
    }
  }
  for (const fs::path& file : files) {
    std::string utf8 = file.filename().string();
    std::string sjis = platform::Utf8ToSjis(utf8);
    // A name is accepted only if it survives the round trip to Shift-JIS and back unchanged; a
    // character with no Shift-JIS form would change it.
    if (platform::SjisToUtf8(sjis) != utf8) {
      return Fail(err, kExitBadData, "name has no Shift-JIS form: " + utf8);
    }
    if (sjis.size() > kArcMaxNameLength) {
      return Fail(err, kExitBadData, "name longer than 31 bytes in Shift-JIS: " + utf8);
    }
    std::error_code ec;
    uint64_t size = fs::file_size(file, ec);
    if (ec) return Fail(err, kExitBadData, "cannot read " + file.string());
    inputs.push_back({file, sjis, size});
  }
  return kExitOk;
}

int Pack(const std::vector<std::string>& args, std::ostream& err) {
  std::vector<PackInput> inputs;
  if (int code = CollectInputs(args, inputs, err)) return code;
  std::vector<ArcMemberPlan> plan;
  for (const PackInput& in : inputs) plan.push_back({in.sjisName, in.size});
  // The planned header comes first in the file; each member's bytes then follow in the same order
  // as `inputs`.
  ArcLayout layout = PlanArchive(plan);
  if (!layout.error.empty()) {
    return Fail(err, kExitBadData, platform::SjisToUtf8(layout.error));
  }
  std::string target = args[1];
  std::string temporary = target + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(layout.head.data()),
            static_cast<std::streamsize>(layout.head.size()));
  std::vector<char> buffer(kCopyChunk);
  for (const PackInput& in : inputs) {
    std::ifstream file(in.path, std::ios::binary);
    uint64_t left = in.size;
    while (file && left > 0) {
      file.read(buffer.data(),
                static_cast<std::streamsize>(std::min<uint64_t>(left, buffer.size())));
      out.write(buffer.data(), file.gcount());
      left -= static_cast<uint64_t>(file.gcount());
    }
    // A file that changed size while being packed would break the layout.
    if (left != 0 || file.peek() != std::ifstream::traits_type::eof()) {
      out.close();
      fs::remove(temporary);
      return Fail(err, kExitBadData, in.path.string() + ": changed while being packed");
    }
  }
  out.close();
  std::error_code ec;
  // The comma expression tries the rename only if the stream is still good, then checks `ec`.
  if (!out || (fs::rename(temporary, target, ec), ec)) {
    fs::remove(temporary);
    return Fail(err, kExitBadData, "cannot write " + target);
  }
  return kExitOk;
}

}  // namespace

int RunAosCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string sub = args.empty() ? "" : args[0];
  // Each subcommand also needs the right argument count: `aos cat A.AOS` with no member falls
  // through to the usage message.
  if (sub == "list" && args.size() == 2) return List(args[1], out, err);
  if (sub == "extract" && args.size() >= 3) return Extract(args, err);
  if (sub == "cat" && args.size() == 3) return Cat(args, out, err);
  if (sub == "pack" && args.size() >= 3) return Pack(args, err);
  return Fail(err, kExitUsage,
              "usage: shiori-tool aos list ARCHIVE | extract ARCHIVE DIR [MEMBER...] | "
              "cat ARCHIVE MEMBER | pack OUT.AOS INPUT...");
}

}  // namespace shiori::tool

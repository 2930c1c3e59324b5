/*
 * Decides whether a named voice exists, checking the cv folder on disk and then the voice archive.
 * The folder is listed once on the first query, and every answer is cached per name in found_.
 */
#include "tools/voice_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/file_lookup.h"
#include "platform/text_encoding.h"
#include "res/loose_files.h"
#include "res/sjis_name.h"
#include "res/sound_names.h"
#include "tools/script_files.h"

namespace shiori::tool {
void OpenArchivesWithVoices(ResourceLookup& lookup) {
  const auto cv = platform::FindCaseInsensitive(lookup.gameDir(), "CV.AOS");
  // An empty path is passed when the game folder has no CV.AOS in any letter case.
  lookup.OpenArchives(cv ? *cv : "", false);
  lookup.ReopenVoiceArchive();
}

void VoiceFiles::ListFolder() {
  // Set before opening, so an unreadable game folder is not listed again on every query.
  listed_ = true;
  DIR* game = ::opendir(lookup_.gameDir().c_str());
  if (game == nullptr) return;
  while (dirent* d = ::readdir(game)) {
    // Every entry that lowercases to "cv" is scanned, so differently cased folders all add their
    // files.
    if (Lower(d->d_name) != "cv") continue;
    const std::string folder = lookup_.gameDir() + "/" + d->d_name;
    if (DIR* cv = ::opendir(folder.c_str())) {
      while (dirent* f = ::readdir(cv)) {
        struct stat st {};
        if (::stat((folder + "/" + f->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
          files_.insert(FoldSjisName(platform::Utf8ToSjis(f->d_name)));
      }
      ::closedir(cv);
    }
  }
  ::closedir(game);
}

bool VoiceFiles::Exists(const std::string& sjisName) {
  // A repeated name returns its cached answer; a new one starts as false.
  auto [it, added] = found_.try_emplace(sjisName, false);
  if (!added) return it->second;
  if (!listed_) ListFolder();
  const SoundNames names = MakeSoundNames(sjisName);
  CArc* archive = lookup_.VoiceArchive();
  for (const std::string* file : {&names.ogg, &names.wav}) {
    // A name with a separator cannot match the flat listing, so it is looked up on disk under cv.
    if (SjisNameHasSeparator(*file)) {
      if (FindLooseFile(lookup_.gameDir(), "cv\\" + *file)) return it->second = true;
    } else if (files_.count(FoldSjisName(*file)) != 0) {
      return it->second = true;
    }
    // Checked per extension, giving the order: loose ogg, archived ogg, loose wav, archived wav.
    if (archive != nullptr && archive->SizeOf(*file) >= 0) return it->second = true;
  }
  // The cache entry already holds false.
  return false;
}

}  // namespace shiori::tool

// The install service's state. Included only by app/install/ and its tests;
// the rest of the engine goes through install_service.h.
#pragma once

#include <string>

#include "app/install/install_service.h"
#include "app/path_holder.h"

namespace shiori {

class InstallServiceImpl final : public InstallService {
 public:
  explicit InstallServiceImpl(const InstallNeeds& needs) : needs_(needs) {}

  void CheckOs() override;
  int ReadSetup() override;
  void LocateVoiceArchive() override;
  bool CheckDisplay() override;

  const PathHolder& ExePath() const override { return exePath_; }
  const PathHolder& InstallPath() const override { return installPath_; }
  const std::string& RegisteredExe() const override { return registeredExe_; }
  const std::string& SetupFilePath() const override { return setupFilePath_; }
  const std::string& VoiceArchivePath() const override { return cvArchivePath_; }
  int InstallType() const override { return installType_; }
  bool OsNt() const override { return osNt_ != 0; }
  const std::string& HomePage() const override { return homePage_; }
  bool WordWrap() const override { return wordWrap_; }
  const StartupValues& Startup() const override { return startup_; }

 private:
  // The first mounted disc that holds `name` (found ignoring case): its path.
  std::string FindOnDisc(const std::string& name) const;

  InstallNeeds needs_;
  PathHolder exePath_;
  PathHolder installPath_;
  std::string registeredExe_;
  std::string setupFilePath_;
  std::string cvArchivePath_;
  std::string homePage_;
  bool wordWrap_ = false;
  int installType_ = 1;
  // 1 on the NT family of systems (always, on this platform).
  int osNt_ = 1;
  StartupValues startup_;
};

}  // namespace shiori
